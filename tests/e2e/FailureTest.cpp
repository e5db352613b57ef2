// Updates that the boot loader's answers make fail: the message word for word, the window's
// lines, the port closed after "<W", nothing remembered and the page image gone.
#include <algorithm>

#include "resources/Resource.h"
#include "tests/e2e/EndToEnd.h"
#include "tests/e2e/RunTraffic.h"
#include "tests/support/WrittenTexts.h"

namespace {

struct FailureCase {
    const char* name;
    std::vector<std::string> faults;  // simulator options
    std::string head;                 // the message before the closing text
    bool versionAccepted;             // line 1007 shows the version afterwards
    std::vector<int> pageSends;
    std::string progress;  // line 1010 afterwards
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

std::string InvalidVersion() { return "Invalid version response from the " + kProduct + ".     "; }
std::string TriedTimes(int times) {
    return "Have tried " + std::to_string(times) + " times to send the current firmware page to the " + kProduct + ".";
}

const FailureCase kFailures[] = {
    {"AnotherVersionText", {"--version", "KX-ZQT-1.06"}, InvalidVersion(), false, {}, ""},
    {"ALoneCarriageReturn", {"--version", ""}, InvalidVersion(), false, {}, ""},
    {"TwelveCharacters", {"--version", "KX-ZQT-1.055"}, InvalidVersion(), false, {}, ""},
    {"LineFeedAfterTheCarriageReturn",
     {"--extra-after-cr", "\\n"},
     "Invalid ready response from the " + kProduct + ".     ",
     true,
     {},
     ""},
    {"FiveRejections", {"--reject", "1:5"}, TriedTimes(5), true, {0, 1, 1, 1, 1, 1}, Progress(2, 0)},
    {"AnUnexpectedReplyByte", {"--reply-byte", "1:A"}, TriedTimes(0), true, {0, 1}, Progress(2, 0)},
    {"AnUnexpectedByteAfterTwoRejections",
     {"--reject", "1:2", "--reply-byte", "1:A"},
     TriedTimes(2),
     true,
     {0, 1, 1, 1},
     Progress(2, 0)},
    // The one limit waited out in real time; the others are timed with a test clock.
    {"SilenceAtTheVersionRequest",
     {"--silent-at", "version"},
     "No response from the " + kProduct +
         ".\n\nThis procedure is trying to update a ZQT Indicator that contains a TQ9.1 Radio Module.",
     false,
     {},
     ""},
};

class EndToEndFailure : public EndToEnd, public ::testing::WithParamInterface<FailureCase> {};

// trace: the run's trace, which the box names last.
void ExpectFailureBox(const RunEnd& end, const std::string& head, const std::string& trace) {
    ASSERT_TRUE(end.box.has_value()) << "the run did not end with a message box";
    ASSERT_FALSE(trace.empty()) << "the run left no single trace";
    EXPECT_EQ(end.box->caption, kErrorCaption);
    EXPECT_EQ(end.box->text, head + WrittenClosingText() + WrittenTraceParagraph(trace));
    EXPECT_EQ(end.box->icon, platform::MessageIcon::Warning);
    EXPECT_EQ(end.resultLineAtBox, kFailedStatus);
    EXPECT_FALSE(end.portOpenAtBox);
    EXPECT_EQ(end.settingsAtBox, kSettingsBefore);
}

TEST_P(EndToEndFailure, IsReportedWordForWordAfterTheStop) {
    const FailureCase& failure = GetParam();
    StartSimulator(failure.faults);
    RunEnd end;
    WindowLines lines;
    RunWindow([&](QtDialogProbe& probe) {
        BeginUpdate(probe);
        end = AwaitEndOfRun(probe);
        ASSERT_TRUE(WaitUntilIdle(probe));
        lines = ReadLines(probe);
        ExpectControlsRestored(probe);
        EXPECT_FALSE(PortOpen(probe));
        EXPECT_FALSE(PageImageExists());
    });
    ExpectFailureBox(end, failure.head, RunTrace());
    EXPECT_EQ(lines.bootLoader, failure.versionAccepted ? kVersionLine : "");
    EXPECT_EQ(lines.progress, failure.progress);
    EXPECT_EQ(lines.result, kFailedStatus);
    EXPECT_EQ(Settings(), kSettingsBefore);
    int status = -1;
    std::vector<TrafficEvent> log = FinishSimulator(&status);
    EXPECT_EQ(status, 1);
    ExpectRunTraffic(log, failure.pageSends, false);
}

INSTANTIATE_TEST_SUITE_P(BootLoaderAnswers, EndToEndFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

// The line goes dead under the transfer: the page's reply cannot come, so the run ends at once
// as "No response", with the lost port as its cause. "<W" cannot reach the Base any more.
TEST_F(EndToEnd, AHangUpDuringThePagesEndsAsNoResponseWithTheLostPortAsItsCause) {
    StartSimulator({"--hangup-at-page", "1"});
    RunEnd end;
    WindowLines lines;
    RunWindow([&](QtDialogProbe& probe) {
        BeginUpdate(probe);
        end = AwaitEndOfRun(probe);
        ASSERT_TRUE(WaitUntilIdle(probe));
        lines = ReadLines(probe);
        ExpectControlsRestored(probe);
        EXPECT_FALSE(PortOpen(probe));
        EXPECT_FALSE(PageImageExists());
    });
    ExpectFailureBox(end, "No response from the " + kProduct + ".\n\nThe serial port COM7 is no longer available.",
                     RunTrace());
    EXPECT_EQ(lines.bootLoader, kVersionLine);
    EXPECT_EQ(lines.progress, Progress(2, 0));
    EXPECT_EQ(lines.result, kFailedStatus);
    EXPECT_EQ(Settings(), kSettingsBefore);
    std::vector<TrafficEvent> log = FinishSimulator();
    Bytes upToPage1 = ExpectedTraffic(TestFirmware(), CountKind(log, "poll"), {0}, false);
    upToPage1.resize(upToPage1.size() - 2);  // no "<W"
    Bytes fromPc = BytesFromPc(log);
    fromPc.resize(std::min(fromPc.size(), upToPage1.size()));
    EXPECT_TRUE(SameBytes(fromPc, upToPage1));
    ASSERT_GE(FirstOfKind(log, "page-header:1"), 0);
    EXPECT_EQ(FirstOfKind(log, "page-header:1") + 1, FirstOfKind(log, "hangup"));
    EXPECT_EQ(FirstOfKind(log, "raw:<W"), -1);
}

}  // namespace
