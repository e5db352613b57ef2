// Updates that succeed: the image the module receives, what the window shows, what is remembered.
#include <QEvent>
#include <QObject>
#include <algorithm>

#include "platform/qt/QtDialogWindow.h"
#include "resources/Resource.h"
#include "tests/e2e/EndToEnd.h"
#include "tests/e2e/RunTraffic.h"

namespace {

using EndToEndSuccess = EndToEnd;

// The success as the user sees it, from the box to the idle window.
void ExpectSuccess(const RunEnd& end, const WindowLines& lines, const std::string& lastProgress) {
    ASSERT_TRUE(end.box.has_value()) << "the run did not end with a message box";
    EXPECT_EQ(end.box->caption, "Firmware Update Complete");
    EXPECT_EQ(end.box->text, "The " + kProduct + " firmware has been successfully updated.     ");
    EXPECT_EQ(end.box->icon, platform::MessageIcon::Information);
    EXPECT_EQ(end.resultLineAtBox, kProduct + " firmware successfully updated");
    EXPECT_FALSE(end.portOpenAtBox);
    EXPECT_EQ(end.settingsAtBox, "[Settings]\nComPort=7\n");
    EXPECT_EQ(lines.beginLabel, "Begin Update");
    EXPECT_EQ(lines.bootLoader, kVersionLine);
    EXPECT_EQ(lines.progress, lastProgress);
    EXPECT_EQ(lines.result, kProduct + " firmware successfully updated");
}

TEST_F(EndToEndSuccess, UpdatesFirmwareThatIsNotAWholeNumberOfPages) {
    StartSimulator();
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
    ExpectSuccess(end, lines, Progress(3, 0));
    EXPECT_EQ(end.progress, (std::vector<std::string>{Progress(1, 0), Progress(2, 0), Progress(3, 0)}));
    EXPECT_EQ(Settings(), "[Settings]\nComPort=7\n");
    int status = -1;
    std::vector<TrafficEvent> log = FinishSimulator(&status);
    EXPECT_EQ(status, 0) << "the simulator received no complete image";
    EXPECT_TRUE(SameBytes(ToBytes(ReceivedImage()), PaddedImage(TestFirmware())));
    ExpectRunTraffic(log, {0, 1, 2}, true);
}

TEST_F(EndToEndSuccess, APageRejectedTwiceGoesOutThreeTimesAndCountsFromTheNextPageOn) {
    StartSimulator({"--reject", "1:2"});
    RunEnd end;
    WindowLines lines;
    RunWindow([&](QtDialogProbe& probe) {
        BeginUpdate(probe);
        end = AwaitEndOfRun(probe);
        ASSERT_TRUE(WaitUntilIdle(probe));
        lines = ReadLines(probe);
    });
    ExpectSuccess(end, lines, Progress(3, 2));
    // The resends show the page's line as first shown; the count appears with page 3.
    EXPECT_EQ(end.progress, (std::vector<std::string>{Progress(1, 0), Progress(2, 0), Progress(3, 2)}));
    std::vector<TrafficEvent> log = FinishSimulator();
    EXPECT_EQ(CountKind(log, "reply:1"), 3);
    ExpectRunTraffic(log, {0, 1, 1, 1, 2}, true);
    EXPECT_TRUE(SameBytes(ToBytes(ReceivedImage()), PaddedImage(TestFirmware())));
}

// Looks at the port when the posted ready message reaches the window, before its handler runs.
class ReadyMessageWatch : public QObject {
public:
    ReadyMessageWatch(QObject* window, CUpdateSession& session, int& queued)
        : QObject(window), m_session(session), m_queued(queued) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // Posted window messages are the only events of user types.
        if (event->type() >= QEvent::User && m_session.IsReadySeen() && m_queued < 0)
            m_queued = m_session.QueuedInput();
        return false;
    }

private:
    CUpdateSession& m_session;
    int& m_queued;
};

// "AB" before the ready byte is read and dropped; "C" after it stays queued until the transfer
// purges it (else the version reply would read "CKX-ZQT-1.05" and be refused).
TEST_F(EndToEndSuccess, DropsBytesBeforeTheReadyByteAndLeavesThoseAfterItToTheTransfersPurge) {
    StartSimulator({"--garbage-before-ready", "AB", "--trailing-after-ready", "C"});
    int queuedAtReady = -1;
    RunEnd end;
    WindowLines lines;
    RunWindow([&](QtDialogProbe& probe) {
        probe.OnWindowThread([&] {
            QObject* window = QtDialogProbe::TopWindow();
            window->installEventFilter(new ReadyMessageWatch(window, session, queuedAtReady));
        });
        BeginUpdate(probe);
        end = AwaitEndOfRun(probe);
        ASSERT_TRUE(WaitUntilIdle(probe));
        lines = ReadLines(probe);
    });
    EXPECT_EQ(queuedAtReady, 1);
    ExpectSuccess(end, lines, Progress(3, 0));
    std::vector<TrafficEvent> log = FinishSimulator();
    const std::vector<std::string> kinds = EventKinds(log);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "garbage"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "trailing"), kinds.end());
    ExpectRunTraffic(log, {0, 1, 2}, true);
}

}  // namespace
