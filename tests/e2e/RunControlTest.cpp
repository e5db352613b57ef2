// The run as the user steers it: Cancel Update while armed, a port that will not open, and a
// port that the companion program holds until it is asked for it.
#include <filesystem>
#include <functional>

#include <QWidget>

#include "resources/Resource.h"
#include "serial/RS232.h"
#include "tests/e2e/EndToEnd.h"
#include "tests/e2e/RunTraffic.h"
#include "tests/serial/ChildProcess.h"

namespace {

using namespace std::chrono_literals;

// The simulator never sends the ready byte, so the session stays armed for as long as the test
// needs to look at it and cancel.
TEST_F(EndToEnd, CancelUpdateWhileArmedStopsTheBaseAndGivesTheWindowBack) {
    StartSimulator({"--silent-at", "ready"});
    RunWindow([&](QtDialogProbe& probe) {
        BeginUpdate(probe);
        ASSERT_TRUE(probe.WaitUntil([this] { return session.IsArmed(); }, 20s));
        EXPECT_EQ(probe.Text(IDC_BEGIN_UPDATE), "Cancel Update");
        for (int id : {IDC_BEGIN_UPDATE, IDC_PORT_1}) EXPECT_TRUE(probe.Enabled(id)) << id;
        for (int id : {IDC_DONE, IDC_REFRESH_PORTS, IDC_CONTACT_INFO}) EXPECT_FALSE(probe.Enabled(id)) << id;
        EXPECT_TRUE(PageImageExists());
        // At least one poll must be on the line before the click, so that the cancel interrupts a
        // run that is really talking to the Base.
        ASSERT_TRUE(WaitForTraffic("poll"));
        ASSERT_TRUE(probe.Click(IDC_BEGIN_UPDATE));
        // Done was disabled while armed, so its return is the sign that the cancel is finished and
        // the window can be checked.
        ASSERT_TRUE(probe.WaitUntil([] { return QtDialogProbe::Widget(IDC_DONE)->isEnabled(); }, 10s));
        ExpectControlsRestored(probe);
        EXPECT_EQ(probe.Text(IDC_RESULT_LINE), "");
        EXPECT_FALSE(PortOpen(probe));
        EXPECT_FALSE(PageImageExists());
        EXPECT_EQ(probe.OnWindowThread([this] { return session.IsArmed(); }), false);
    });
    EXPECT_EQ(Settings(), kSettingsBefore);
    std::vector<TrafficEvent> log = FinishSimulator();
    // No ready byte came, so the run must not have got as far as asking for the version.
    EXPECT_EQ(FirstOfKind(log, "version-request"), -1);
    const int last = LastFromPc(log);
    ASSERT_GE(last, 0);
    EXPECT_EQ(log[static_cast<std::size_t>(last)].kind, "raw:<W");
    // A log without a hang-up gives -1 here and fails too, because the index of the last PC event
    // is at least 0.
    EXPECT_GT(FirstOfKind(log, "hangup"), last) << "the line was not closed after \"<W\"";
}

// Holds the one check that both causes share; a test only arranges why the port cannot be opened.
class PortThatWillNotOpen : public EndToEnd {
protected:
    // Begin Update brings exactly one message, and the window stays as it was.
    void ExpectOneMessageAndNothingSent(const std::function<void()>& beforeBegin = {}) {
        // These live outside the lambda so that they can be checked after the window has closed.
        // An ASSERT inside the lambda leaves only the lambda, so the checks below run even then.
        RunEnd end;
        std::optional<SeenMessageBox> second;
        WindowLines lines;
        RunWindow([&](QtDialogProbe& probe) {
            // The hook runs with the window already up, just before Begin Update, so a port can
            // vanish after the window has started.
            if (beforeBegin) beforeBegin();
            BeginUpdate(probe);
            end = AwaitEndOfRun(probe);
            // Waits a while for another box; none may follow the first.
            second = probe.AnswerMessageBox(1500ms);
            ASSERT_TRUE(WaitUntilIdle(probe));
            lines = ReadLines(probe);
            ExpectControlsRestored(probe);
            EXPECT_FALSE(PortOpen(probe));
        });
        ASSERT_TRUE(end.box.has_value());
        // Only the text before the first blank line is compared. Without a blank line the search
        // gives npos and the whole text is taken.
        EXPECT_EQ(end.box->text.substr(0, end.box->text.find("\n\n")), "Unable to open serial port COM7     ");
        EXPECT_EQ(end.box->caption, kErrorCaption);
        EXPECT_EQ(end.box->icon, platform::MessageIcon::Warning);
        EXPECT_FALSE(second.has_value()) << second->caption << ": " << second->text;
        EXPECT_EQ(end.resultLineAtBox, "");
        EXPECT_FALSE(end.pageImageAtBox);
        // The joined text is empty only if all three lines are.
        EXPECT_EQ(lines.bootLoader + lines.progress + lines.result, "");
        EXPECT_EQ(Settings(), kSettingsBefore);
        EXPECT_TRUE(BytesFromPc(FinishSimulator(nullptr, false)).empty()) << "bytes were written";
    }
};

TEST_F(PortThatWillNotOpen, BecauseAnotherPortObjectHoldsIt) {
    StartSimulator();
    // The holder lives until the end of the test, so the port stays taken for the whole run.
    CRS232 holder;
    ASSERT_TRUE(holder.Open(kSimulatorPort, 38400, 'N', 8, 1));
    ExpectOneMessageAndNothingSent();
}

TEST_F(PortThatWillNotOpen, BecauseItsDeviceIsGoneAtBegin) {
    StartSimulator();
    // The port is mapped to a link, not to the simulator's own path. Removing the link makes the
    // device vanish while the simulator keeps running and can still log any bytes.
    std::filesystem::create_symlink(simulator->Path(), folder / "base");
    MapPort(folder / "base");
    ExpectOneMessageAndNothingSent([this] { std::filesystem::remove(folder / "base"); });
}

TEST_F(EndToEnd, TheCompanionIsAskedForItsPortAndGetsItBackAfterTheRun) {
    if (!PrivateXServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    // Declared before the companion, so it is destroyed after it and the display outlasts its
    // client.
    PrivateXServer server;
    ASSERT_TRUE(server.Running());
    StartSimulator({}, false);  // the line stays for the companion after the run
    ChildProcess companion({FAKE_COMPANION, "--hold", simulator->Path(), "Quendrel Portwise - COM7"});
    // This line shows that the companion holds the port. Beginning earlier could find the port
    // free, and nobody would have to be asked.
    ASSERT_TRUE(companion.ReadLine().starts_with("ready ")) << "the fake companion could not take the port";
    RunEnd end;
    RunWindow([&](QtDialogProbe& probe) {
        BeginUpdate(probe);
        end = AwaitEndOfRun(probe);
        ASSERT_TRUE(WaitUntilIdle(probe));
    });
    ASSERT_TRUE(end.box.has_value());
    EXPECT_EQ(end.box->caption, "Firmware Update Complete");
    // The lines are read in the order in which the companion printed them, so the release must
    // come before the return.
    EXPECT_EQ(companion.ReadLine(), "_QUENDREL_WINDOW_MESSAGE 32869 1001 7 released");
    // The companion could take the port back at once: it was closed before the notice came.
    EXPECT_EQ(companion.ReadLine(), "_QUENDREL_WINDOW_MESSAGE 32869 1002 7 taken");
    // A short wait for a third line: the port may be asked for and given back just once.
    EXPECT_EQ(companion.ReadLine(300), "");
    int status = -1;
    std::vector<TrafficEvent> log = FinishSimulator(&status, false);
    EXPECT_EQ(status, 0);
    // The number of polls depends on timing, so it is taken from the log; the rest is fixed, with
    // pages 0, 1 and 2 sent once each.
    const Bytes expected = ExpectedTraffic(TestFirmware(), CountKind(log, "poll"), {0, 1, 2}, true);
    EXPECT_TRUE(SameBytes(BytesFromPc(log), expected));
    EXPECT_TRUE(SameBytes(ToBytes(ReceivedImage()), PaddedImage(TestFirmware())));
}

}  // namespace
