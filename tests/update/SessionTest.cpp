// The update session on a fake view and a fake device, without any window: what a run shows
// reaches the user only through its view.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/WinApp.h"
#include "tests/support/FakeBootLoader.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/FakeUpdateView.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WrittenTexts.h"
#include "update/UpdateSession.h"
#include "tests/support/TestProgram.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Lock = FakeUpdateView::Lock;

// Both the success line and the no-response message are expected to carry this exact name, so a
// change to the test identity must be matched here.
const std::string kProduct = "Veltaro TQ9.1 Radio in ZQT Indicator";

// The clock, the line and the boot loader come from ScriptedDevice. As a base it is built before
// the session and destroyed after it, so they outlive the session that the tests drive.
class SessionOnAFakeView : public ::testing::Test, protected ScriptedDevice {
protected:
    // The session member is already constructed when this body runs, so the two variables reach
    // just what is looked up later. They belong to the whole process, and each new fixture
    // overwrites them with its own folder before a run starts.
    SessionOnAFakeView() {
        setenv("XDG_CONFIG_HOME", (folder.Path() + "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder.Path() + "state").c_str(), 1);
        // 600 bytes do not fill whole pages of 256, so a run has to pad the last one, and 0x5A
        // differs from the 0xFF of the padding.
        firmware.assign(600, 0x5A);
        folder.WriteFile("fw.bin", std::string(firmware.begin(), firmware.end()));
        session.SetFolders(folder.Path(), folder.Path());
        session.AttachView(&view);
    }

    // The run button is a toggle: the first call arms a run on COM7, and a second call while it is
    // armed cancels it.
    void Begin() {
        session.UseFirmware({"1.07", "fw.bin"});
        session.ToggleUpdate(7);
    }

    // Polls as the window's timer would, then delivers the transfer request it posted.
    void PollUntilReady() {
        // At most ten polls, 5 s of fake time, so a device that does not become ready ends the
        // loop instead of hanging the test.
        for (int i = 0; i < 10 && view.transferRequests == 0; ++i) {
            clock.Advance(500);
            session.OnPollTimer();
        }
        // The fake view merely counts the request, so the session waits until it is delivered
        // here. Without a request nothing is delivered, and the test's own checks show it.
        if (view.transferRequests == 1) session.OnDeviceReady();
    }

    Bytes LastWrite() const { return line.Writes().empty() ? Bytes() : line.Writes().back(); }
    std::string StateFolder() const { return folder.Path() + "state/Quendrel Systems/ZELT_Update/"; }
    // The traces that the runs left, by their paths.
    std::vector<std::string> Traces() const {
        // Iterating a missing folder would throw, and one test puts a plain file in its place;
        // both cases give an empty list. The order of entries is unspecified, so tests check for a
        // single trace before using the first.
        std::vector<std::string> paths;
        if (std::filesystem::is_directory(StateFolder() + "traces"))
            for (const auto& entry : std::filesystem::directory_iterator(StateFolder() + "traces"))
                paths.push_back(entry.path().string());
        return paths;
    }
    // The default of -1 tells a port that was not stored from a real one. A successful run stores
    // its port; a cancelled or failed one must leave -1.
    int StoredPort() const { return platform::AfxGetApp()->GetProfileInt("Settings", "ComPort", -1); }

    // Members are destroyed in reverse order, so the session goes before the view it is attached
    // to and the folder it works in.
    TestFolder folder;
    FakeUpdateView view;
    CUpdateSession session{TestSettings(), TestIdentity()};
    Bytes firmware;
};

TEST_F(SessionOnAFakeView, ASuccessfulRunLocksShowsTheResultAndReleasesEverything) {
    Begin();
    EXPECT_EQ(view.locks, (std::vector<Lock>{{RunLock::Armed, 7}}));
    PollUntilReady();
    ASSERT_EQ(view.transferRequests, 1);
    EXPECT_EQ(view.locks, (std::vector<Lock>{{RunLock::Armed, 7}, {RunLock::Transfer, 7}}));
    Bytes padded = firmware;
    // 600 bytes rounded up to three pages of 256 make 768, so the device must receive 168 bytes of
    // 0xFF after the firmware.
    padded.resize(768, 0xFF);
    EXPECT_EQ(bootLoader.image, padded);
    EXPECT_EQ(view.Line(StatusLine::BootLoader), "Boot loader version  =  KX-ZQT-1.05");
    EXPECT_EQ(view.Line(StatusLine::Result), kProduct + " firmware successfully updated");
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].caption, "Firmware Update Complete");
    EXPECT_EQ(view.messages[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(session.Outcome(), RunOutcome::Success());
    EXPECT_EQ(view.progress.back().state, platform::ProgressState::None);
    EXPECT_EQ(view.attentionRequests, 1);
    // Zero means that each wait cursor set during the run was taken back.
    EXPECT_EQ(view.waitCursorDepth, 0);
    EXPECT_GE(view.controlReleases, 1);
    EXPECT_FALSE(view.runButtonSaysCancel);
    EXPECT_EQ(StoredPort(), 7);
    EXPECT_FALSE(line.open);
}

TEST_F(SessionOnAFakeView, CancelWhileArmedStopsTheBaseAndGivesTheControlsBack) {
    // 100 polls are far more than this test makes, so the run is still armed when the second Begin
    // cancels it.
    bootLoader.readyAfterPolls = 100;
    Begin();
    clock.Advance(500);
    session.OnPollTimer();
    Begin();
    // The last thing the device hears must be this command; the failed transfer below ends with it
    // too.
    EXPECT_EQ(LastWrite(), (Bytes{'<', 'W'}));
    EXPECT_EQ(session.Outcome(), RunOutcome::Of(OutcomeKind::Cancelled));
    EXPECT_EQ(view.controlReleases, 1);
    EXPECT_EQ(view.portButtonReleases, 1);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.transferRequests, 0);
    EXPECT_EQ(StoredPort(), -1);
    EXPECT_FALSE(line.open);
}

TEST_F(SessionOnAFakeView, AFailureShowsTheErrorProgressThenItsMessageAndClearsIt) {
    // The device still becomes ready, so the failure comes after the transfer request, not while
    // armed.
    bootLoader.answerVersion = false;
    Begin();
    PollUntilReady();
    EXPECT_EQ(session.Outcome().kind, OutcomeKind::Failed);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].caption, "Firmware Update Error");
    // The next check indexes the last entry but one, so a shorter list has to stop the test here.
    ASSERT_GE(view.progress.size(), 2u);
    EXPECT_EQ(view.progress[view.progress.size() - 2].state, platform::ProgressState::Error);
    EXPECT_EQ(view.progress.back().state, platform::ProgressState::None);
    EXPECT_EQ(LastWrite(), (Bytes{'<', 'W'}));
    EXPECT_EQ(StoredPort(), -1);
}

// The companion is asked whatever the first cause was; the cause shown is the second open's.
TEST_F(SessionOnAFakeView, APortThatWillNotOpenGivesOneMessageAndTakesNoLock) {
    line.refuseOpens = 2;
    // Two different causes make it visible which open the message speaks of: Busy from the first
    // must not appear.
    line.refusals = {SerialStatus::Failed(SerialFailure::Busy), SerialStatus::Failed(SerialFailure::Missing)};
    Begin();
    ASSERT_EQ(view.messages.size(), 1u);
    ASSERT_EQ(Traces().size(), 1u);
    EXPECT_EQ(view.messages[0].text, "Unable to open serial port COM7     \n\n"
                                     "The port is no longer there. Plug the Base in and press \"Refresh Serial Ports\"."
                                     "\n\n" + WrittenTraceParagraph(Traces()[0]));
    EXPECT_EQ(view.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(session.Outcome(), RunOutcome::Failure(FailureKind::PortUnavailable));
    EXPECT_TRUE(view.locks.empty());
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(view.waitCursorDepth, 0);
}

// The box that tells how a run failed names the run's trace as its last paragraph, whichever
// step failed: the trace is whole by then, and the message before it stays as it was.
enum class Failing { PortWillNotOpen, LostWhileArmed, SilentBootLoader };

// The expected box is message, gap and trace paragraph joined, or the message alone where no trace
// could be written.
struct FailedRunCase {
    const char* name;
    Failing how;
    std::string message;  // the box's text without the trace
    const char* gap;      // a blank line, where the message does not end in one
    const char* outcome;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the struct's
// raw bytes.
void PrintTo(const FailedRunCase& failed, std::ostream* out) { *out << failed.name; }

class FailedRun : public SessionOnAFakeView, public ::testing::WithParamInterface<FailedRunCase> {
protected:
    void RunToFailure() {
        switch (GetParam().how) {
            case Failing::PortWillNotOpen:
                // Both opens of a run must be refused, or the second would succeed. No cause is
                // listed, and the expected message is the one for a busy port.
                line.refuseOpens = 2;
                Begin();
                break;
            case Failing::LostWhileArmed:
                bootLoader.readyAfterPolls = 100;
                Begin();
                clock.Advance(500);
                session.OnPollTimer();
                // One poll succeeds before the line is lost, so the loss strikes a run that is
                // already armed and the next poll has to notice it.
                line.lost = true;
                clock.Advance(500);
                session.OnPollTimer();
                break;
            case Failing::SilentBootLoader:
                bootLoader.answerVersion = false;
                Begin();
                PollUntilReady();
                break;
        }
    }
};

TEST_P(FailedRun, ItsBoxEndsWithTheTracesPath) {
    RunToFailure();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].caption, "Firmware Update Error");
    const std::vector<std::string> traces = Traces();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(view.messages[0].text, GetParam().message + GetParam().gap + WrittenTraceParagraph(traces[0]));
    const std::string trace = ReadWholeFile(traces[0]);
    // The outcome is the trace's last line, which shows that the file was complete when the box
    // named it.
    EXPECT_TRUE(trace.ends_with(std::string(" PC outcome # ") + GetParam().outcome + "\n")) << trace;
    EXPECT_TRUE(session.TraceNamedInBox());
}

// traces/ cannot be made (a file in its place): the run and its history go on, its box names nothing.
TEST_P(FailedRun, ItsBoxNamesNoTraceWhenNoneCouldBeWritten) {
    // The parent folders must exist before the blocking file can be written, and both must be
    // there before the run tries to make its traces folder.
    std::filesystem::create_directories(StateFolder());
    folder.WriteFile("state/Quendrel Systems/ZELT_Update/traces", "a file where the folder should be");
    RunToFailure();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, GetParam().message);
    EXPECT_FALSE(session.LastRecord().traceWritten);
    EXPECT_TRUE(session.LastRecord().historyWritten);
    EXPECT_FALSE(session.TraceNamedInBox());
}

// Three cases through two tests make six runs. The last argument turns each case's name into the
// test's suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailedRun,
    ::testing::Values(
        FailedRunCase{"PortWillNotOpen", Failing::PortWillNotOpen,
                      "Unable to open serial port COM7     \n\n"
                      "Another program has the port open. Close it and try again.",
                      "\n\n", "port-unavailable"},
        FailedRunCase{"LostWhileArmed", Failing::LostWhileArmed,
                      "The serial port COM7 is no longer available." + kWrittenClosingText, "", "port-lost"},
        FailedRunCase{"SilentBootLoader", Failing::SilentBootLoader,
                      "No response from the " + kProduct +
                          ".\n\nThis procedure is trying to update a ZQT Indicator that contains a TQ9.1 Radio "
                          "Module." +
                          kWrittenClosingText,
                      "", "no-response"}),
    [](const ::testing::TestParamInfo<FailedRunCase>& p) { return std::string(p.param.name); });

}  // namespace
