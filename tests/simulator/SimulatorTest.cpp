// The simulator as the updater's tests meet it: a separate program on a pseudo-terminal, spoken
// to byte by byte.
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "SimulatorFixture.h"

namespace {

// Polls one and two must each stay unanswered for 80 ms before the third brings the ready byte, so
// an answer that comes too early fails in its own round.
TEST_F(SimulatorTest, AnswersTheNthPollWithTheReadyByte) {
    auto simulator = Start({"--ready-after", "3"});
    for (int poll = 1; poll <= 2; ++poll) {
        simulator->Send(PollFrame());
        EXPECT_EQ(Quoted(ToText(simulator->ReceiveFor(80))), "") << "poll " << poll;
    }
    simulator->Send(PollFrame());
    EXPECT_EQ(Quoted(ToText(simulator->Receive(1))), Quoted(kReady));
    // The poll that crosses the ready byte reaches the boot loader, which ignores it.
    simulator->Send(PollFrame());
    EXPECT_EQ(Quoted(ToText(simulator->ReceiveFor(80))), "");
}

TEST_F(SimulatorTest, TakesATwoPageImageAndWritesIt) {
    const std::string image = InFolder("image.bin");
    auto simulator = Start({"--once", "--ready-after", "2", "--image", image});
    RunUpdate(*simulator, 2);
    // Waiting for the exit first means the image is compared only after the process has finished
    // with the file.
    EXPECT_EQ(simulator->WaitForExit(3000), 0);
    EXPECT_EQ(ReadFile(image), Join({PageData(0), PageData(1)}));
}

// A refusal must leave the due page unchanged. Page 0 is refused twice, for its sum and then for
// offset 256, and is still accepted on the third send. After that offset 256 is due, so the same
// correct record for page 0 is refused.
TEST_F(SimulatorTest, RefusesAPageWithAWrongSumOrAtAnUnexpectedOffset) {
    auto simulator = Start({"--ready-after", "1"});
    ReachPages(*simulator);
    simulator->Send(PageRecord(0, PageData(0), 1));
    EXPECT_EQ(Answer(*simulator, "@"), "@") << "wrong sum";
    simulator->Send(PageRecord(256, PageData(0)));
    EXPECT_EQ(Answer(*simulator, "@"), "@") << "offset of page 1 while page 0 is due";
    simulator->Send(PageRecord(0));
    EXPECT_EQ(Answer(*simulator, "!"), "!");
    simulator->Send(PageRecord(0));
    EXPECT_EQ(Answer(*simulator, "@"), "@") << "page 0 again after it was accepted";
}

// One page is accepted and the line is closed two bytes into whatever comes next. The run must
// then end with status 1 and leave no image file, so a partial image cannot be mistaken for a
// finished one.
TEST_F(SimulatorTest, ExitsWithoutSuccessWhenTheImageIsIncomplete) {
    const std::string image = InFolder("image.bin");
    auto simulator = Start({"--once", "--ready-after", "1", "--image", image});
    ReachPages(*simulator);
    simulator->Send(PageRecord(0));
    EXPECT_EQ(Answer(*simulator, "!"), "!");
    simulator->Send(ToBytes("<W"));
    simulator->HangUp();
    EXPECT_EQ(simulator->WaitForExit(3000), 1);
    EXPECT_FALSE(std::filesystem::exists(image));
}

// One row of the fault table: the options to start with, then the expected answer at each stage of
// an update. An empty string expects silence at that stage, and an empty pageAnswers sends no page
// at all.
struct FaultCase {
    const char* name;
    std::vector<std::string> args;
    std::string afterPoll;                 // the answer to the first poll
    std::string afterVersion;              // the answer to the version request
    std::vector<std::string> pageAnswers;  // one send of the due page each; "!" moves to the next
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FaultCase. Failure messages then show the case name instead of a dump of the object's bytes.
void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

// SimulatorTest brings the helpers such as Start, and WithParamInterface brings GetParam.
class SimulatorFaultTest : public SimulatorTest, public ::testing::WithParamInterface<FaultCase> {};

// Walks through poll, version request and pages, comparing the answer at each stage with the row.
// The first two checks are assertions because a wrong answer there would make all later ones
// meaningless.
TEST_P(SimulatorFaultTest, AnswersAsTheFaultOptionSays) {
    const FaultCase& fault = GetParam();
    std::vector<std::string> args = fault.args;
    args.insert(args.end(), {"--ready-after", "1"});
    auto simulator = Start(args);
    simulator->Send(PollFrame());
    ASSERT_EQ(Quoted(Answer(*simulator, fault.afterPoll)), Quoted(fault.afterPoll));
    // Without the ready byte there is no update to continue, so the remaining fields of such a row
    // are not looked at. SilentAtReady ends here.
    if (fault.afterPoll.find(kReady) == std::string::npos) return;
    simulator->Send(VersionRequest());
    ASSERT_EQ(Quoted(Answer(*simulator, fault.afterVersion)), Quoted(fault.afterVersion));
    int page = 0;
    for (std::size_t send = 0; send < fault.pageAnswers.size(); ++send) {
        const std::string& expected = fault.pageAnswers[send];
        simulator->Send(PageRecord(page));
        EXPECT_EQ(Quoted(Answer(*simulator, expected)), Quoted(expected)) << "send " << send << " of page " << page;
        // Only "!" moves on; after any other answer the same page is sent again. For RejectTwice,
        // with answers "@", "@", "!", "!", page 0 goes out three times and page 1 once.
        if (expected == "!") ++page;
    }
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores. Doubled backslashes reach the simulator as escapes for it to decode: "\\x43\\r" is
// expected back as C and a carriage return. Zero bytes have to travel this way because a program
// argument ends at its first zero. In --reject the numbers are page and count, so "1:5" lets page
// 0 pass and refuses page 1 five times. The last row shows that rejections are used up before the
// reply byte takes over.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimulatorFaultTest,
    ::testing::Values(
        FaultCase{"Plain", {}, kReady, kVersionLine, {"!", "!"}},
        FaultCase{"VersionText", {"--version", "KX-ZQT-1.06"}, kReady, "KX-ZQT-1.06\r!", {}},
        FaultCase{"VersionOfZeroBytes",
                  {"--version", "\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\x00"},
                  kReady,
                  std::string(11, '\0') + "\r!",
                  {"!"}},
        FaultCase{"EmptyVersion", {"--version", ""}, kReady, "\r!", {}},
        FaultCase{"VersionWithoutCr", {"--version-no-cr"}, kReady, "KX-ZQT-1.05!", {}},
        FaultCase{"LineFeedAfterCr", {"--extra-after-cr", "\\n"}, kReady, "KX-ZQT-1.05\r\n!", {}},
        FaultCase{"OtherGoAhead", {"--go-ahead", "?"}, kReady, "KX-ZQT-1.05\r?", {}},
        FaultCase{"GoAheadInHex", {"--go-ahead", "0x40"}, kReady, "KX-ZQT-1.05\r@", {}},
        FaultCase{"SilentAtReady", {"--silent-at", "ready"}, "", "", {}},
        FaultCase{"SilentAtVersion", {"--silent-at", "version"}, kReady, "", {}},
        FaultCase{"SilentAtGoAhead", {"--silent-at", "go-ahead"}, kReady, "KX-ZQT-1.05\r", {}},
        FaultCase{"SilentAtOnePage", {"--silent-at", "page:1"}, kReady, kVersionLine, {"!", ""}},
        FaultCase{"GarbageBeforeReady", {"--garbage-before-ready", "AB"}, "AB" + kReady, kVersionLine, {"!"}},
        FaultCase{"TrailingAfterReady", {"--trailing-after-ready", "\\x43\\r"}, kReady + "C\r", kVersionLine, {"!"}},
        FaultCase{"RejectTwice", {"--reject", "0:2"}, kReady, kVersionLine, {"@", "@", "!", "!"}},
        FaultCase{"RejectFiveTimes", {"--reject", "1:5"}, kReady, kVersionLine, {"!", "@", "@", "@", "@", "@", "!"}},
        FaultCase{"RejectTwoPages", {"--reject", "0:1", "--reject", "1:1"}, kReady, kVersionLine, {"@", "!", "@", "!"}},
        FaultCase{"UnexpectedReply", {"--reply-byte", "1:A"}, kReady, kVersionLine, {"!", "A"}},
        FaultCase{"UnexpectedReplyAfterRejections",
                  {"--reject", "0:1", "--reply-byte", "0:\\x41"},
                  kReady,
                  kVersionLine,
                  {"@", "A"}}),
    [](const ::testing::TestParamInfo<FaultCase>& faultCase) { return std::string(faultCase.param.name); });

TEST_F(SimulatorTest, HangsUpAtTheChosenPage) {
    auto simulator = Start({"--ready-after", "1", "--hangup-at-page", "1"});
    ReachPages(*simulator);
    simulator->Send(PageRecord(0));
    EXPECT_EQ(Answer(*simulator, "!"), "!");
    // Only the header of page 1 is sent, offset 0x00000100 or 256. The hang-up has to come without
    // the page's data.
    simulator->Send(Framed({0x00, 0x00, 0x01, 0x00}));
    // LineHungUp changes only while Receive is reading, so this call is needed although its result
    // is dropped. It returns as soon as the line closes; 2000 ms is just the upper limit.
    simulator->ReceiveFor(2000);
    EXPECT_TRUE(simulator->LineHungUp());
    EXPECT_EQ(simulator->WaitForExit(2000), 1);
}

// Checks a lower bound only, so a slow machine cannot make it fail. One byte takes 10 / 38400 s,
// about 260 microseconds, and the product is formed before the division so that rounding happens
// once, at the end.
TEST_F(SimulatorTest, LineSpeedHoldsTheAnswerUntilThePageWouldHaveArrived) {
    auto simulator = Start({"--line-speed", "--ready-after", "1"});
    ReachPages(*simulator);
    const Bytes record = PageRecord(0);
    // The three writes of a page, its answer byte, ten bit times each at 38400 baud.
    const auto lineTime = std::chrono::microseconds((record.size() + 1) * 10 * 1000000 / 38400);
    // Taken before Send, so the time spent writing the record counts towards the expected
    // duration.
    const auto start = std::chrono::steady_clock::now();
    simulator->Send(record);
    EXPECT_EQ(ToText(simulator->Receive(1)), "!");
    EXPECT_GE(std::chrono::steady_clock::now() - start, lineTime);
}

TEST_F(SimulatorTest, DelayHoldsBackTheChosenAnswer) {
    auto simulator = Start({"--ready-after", "1", "--delay", "go-ahead:300"});
    simulator->Send(PollFrame());
    ASSERT_EQ(Quoted(ToText(simulator->Receive(1))), Quoted(kReady));
    const auto start = std::chrono::steady_clock::now();
    simulator->Send(VersionRequest());
    // The version is eleven characters and a carriage return. Asking for exactly 12 bytes leaves
    // the go-ahead byte for the next Receive, where the delay of 300 ms is due.
    EXPECT_EQ(Quoted(ToText(simulator->Receive(12))), Quoted("KX-ZQT-1.05\r"));
    EXPECT_EQ(ToText(simulator->Receive(1)), "!");
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

// With --ready-after 1 the first poll would normally be answered, so the silence of three polls
// shows that the key is what is missing.
TEST_F(SimulatorTest, ReadyOnKeyWaitsForEnter) {
    auto simulator = Start({"--ready-on-key", "--ready-after", "1"});
    for (int poll = 1; poll <= 3; ++poll) {
        simulator->Send(PollFrame());
        EXPECT_TRUE(simulator->ReceiveFor(50).empty()) << "poll " << poll << " before Enter";
    }
    simulator->PressEnter();
    Bytes answer;
    // Enter travels through the pipe and polls through the terminal, with no fixed order between
    // the two. A poll may overtake the key and go unanswered, so polling repeats up to 20 times
    // with 100 ms each, about 2 s in all.
    for (int poll = 1; poll <= 20 && answer.empty(); ++poll) {
        simulator->Send(PollFrame());
        answer = simulator->Receive(1, 100);
    }
    EXPECT_EQ(Quoted(ToText(answer)), Quoted(kReady));
}


// A poll whose bytes stop for 700 ms half-way: given up under the default limit, answered once
// the limit is wider than the stall, as a line behind a loaded emulator needs.
struct QuietCase {
    const char* name;
    std::vector<std::string> options;
    std::string answer;
};

void PrintTo(const QuietCase& c, std::ostream* out) { *out << c.name; }

class QuietLimit : public SimulatorTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(QuietLimit, DecidesWhetherAStalledFrameIsGivenUp) {
    std::vector<std::string> args = {"--ready-after", "1"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    auto simulator = Start(args);
    const Bytes poll = PollFrame();
    // Eight bytes leave the frame unfinished, so the 700 ms pause falls inside it and not between
    // two frames.
    simulator->Send(Bytes(poll.begin(), poll.begin() + 8));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // The rest is no complete poll by itself. It brings the ready byte only if the simulator still
    // holds the first eight bytes.
    simulator->Send(Bytes(poll.begin() + 8, poll.end()));
    EXPECT_EQ(Quoted(ToText(simulator->ReceiveFor(500))), Quoted(GetParam().answer));
}

// The same 700 ms stall is used in both rows: it outlasts the default limit, but stays well below
// 3000 ms, where the frame is completed and answered.
INSTANTIATE_TEST_SUITE_P(Stalls, QuietLimit,
                         ::testing::Values(QuietCase{"GivenUpAfter250Ms", {}, ""},
                                           QuietCase{"KeptWithAWiderLimit", {"--quiet-limit", "3000"}, kReady}),
                         [](const ::testing::TestParamInfo<QuietCase>& p) { return std::string(p.param.name); });

}  // namespace
