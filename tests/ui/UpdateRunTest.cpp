// Begin, the armed wait for the indicator, Cancel: traffic, timings and controls.
#include <cstdio>

#include "tests/support/WrittenTexts.h"
#include "tests/ui/UpdateFixture.h"

namespace {

// Each byte fills piece exactly: two upper-case digits, a space and the terminating zero. The last
// space is dropped, so the bytes 0x3C and 0x57 give "3C 57", and no bytes give an empty string.
std::string Hex(const Bytes& bytes) {
    std::string text;
    char piece[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(piece, sizeof piece, "%02X ", byte);
        text += piece;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

// The line's events from the open on, as "+ms what", for comparison with the written-out table.
std::vector<std::string> Traffic(const FakeSerialLine& line, std::size_t from, std::uint32_t start) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < line.events.size(); ++i) {
        const FakeSerialEvent& event = line.events[i];
        std::string at = "+" + std::to_string(event.tick - start) + " ";
        switch (event.kind) {
            case FakeSerialEvent::Open: out.push_back(at + "open COM" + std::to_string(event.port)); break;
            case FakeSerialEvent::OpenFailed: out.push_back(at + "open failed"); break;
            case FakeSerialEvent::Close: out.push_back(at + "close"); break;
            case FakeSerialEvent::Configure:
                out.push_back(at + "speed " + std::to_string(event.settings.baudRate));
                break;
            case FakeSerialEvent::Write: out.push_back(at + "write " + Hex(event.bytes)); break;
            case FakeSerialEvent::PurgeInput: out.push_back(at + "purge in"); break;
            case FakeSerialEvent::PurgeOutput: out.push_back(at + "purge out"); break;
            // Drains are left out of the table; EachWriteCallDrainsOnceBeforeItsWait checks them
            // separately.
            case FakeSerialEvent::Drain: break;
        }
    }
    return out;
}

class UpdateRun : public UpdateFixture {};

TEST_F(UpdateRun, BeginPreparesTheBaseByteForByteAtItsLineSpeedsIn1930Ms) {
    Open();
    std::uint32_t start = clock.now;
    PressBegin();
    // The order matters as much as the bytes. The wake-up bytes go out at 38400 and again at
    // 19200, and the input is purged after each later change of speed, so that nothing received at
    // the old speed is taken for an answer. From 9600 on, each write is followed by a purge in
    // both directions.
    std::vector<std::string> expected = {
        "+0 open COM7",
        "+0 speed 38400",
        "+0 write 1B 24 3A 55 39",
        "+30 speed 19200",
        "+30 purge in",
        "+30 write 1B 24 3A 55 39",
        "+60 speed 38400",
        "+60 purge in",
        "+90 speed 9600",
        "+90 purge in",
        "+90 write 3C 3C 24 3A 55 39",
        "+290 purge out",
        "+290 purge in",
        "+300 speed 19200",
        "+300 purge in",
        "+300 write 3C 3C 24 3A 55 39",
        "+500 purge out",
        "+500 purge in",
        "+510 speed 38400",
        "+510 purge in",
        "+510 write 3C 0D",
        "+710 purge out",
        "+710 purge in",
        "+720 write 3C 3C 52 53 3C 23 43 31 34",
        "+1720 purge out",
        "+1720 purge in",
        "+1730 speed 38400",
        "+1730 purge in",
    };
    EXPECT_EQ(Traffic(line, 0, start), expected);
    // The last event is at +1730, so Begin waits another 200 ms with a quiet line before it
    // returns.
    EXPECT_EQ(clock.now - start, 1930u);
    // The blink time counts from the end of the preparation, not from the press; otherwise the
    // 1930 ms would already use up most of the first showing of the wait text.
    EXPECT_EQ(session.BlinkTick(), clock.now);
}

TEST_F(UpdateRun, ArmedRunLocksEverythingButCancelAndThePortInUse) {
    Open();
    PressBegin();
    EXPECT_TRUE(session.IsArmed());
    EXPECT_EQ(host.Text(IDC_BEGIN_UPDATE), "Cancel Update");
    EXPECT_TRUE(host.Enabled(IDC_BEGIN_UPDATE));
    // The port in use keeps its button enabled while the neighbouring port is locked, so the user
    // can still see which one the run holds.
    EXPECT_TRUE(host.Enabled(IDC_PORT_1));
    EXPECT_FALSE(host.Enabled(IDC_PORT_1 + 1));
    for (int id : {IDC_DONE, IDC_REFRESH_PORTS, IDC_CONTACT_INFO}) EXPECT_FALSE(host.Enabled(id)) << id;
    EXPECT_FALSE(host.systemMenuCommandsEnabled);
    // 768 bytes are three pages of 256: the page image is already on disk while the run is still
    // waiting for the indicator.
    EXPECT_EQ(ReadWholeFile(ImagePath()).size(), 768u);
    // Both ways of closing are ignored silently, with neither an end of the dialog nor a message
    // box.
    host.PressEscape();
    host.CloseFromTitleBar();
    EXPECT_FALSE(host.ended);
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(UpdateRun, EachTickPollsWithOneFramedC0) {
    // Far more polls than the test makes, so the fake indicator stays silent and the run stays
    // armed.
    bootLoader.readyAfterPolls = 100;
    Open();
    PressBegin();
    clock.Advance(500);
    host.Tick();
    EXPECT_EQ(Hex(LastWrite()), "3C 24 3A 50 30 31 36 41 8C 11 EE EE FF FF 00 00 22 00 46 01 C0 00 00");
    // The clock has not moved since the last tick, yet this one polls too: polling goes by ticks,
    // not by elapsed time.
    host.Tick();
    EXPECT_EQ(bootLoader.polls, 2);
    EXPECT_TRUE(host.posted.empty());
}

TEST_F(UpdateRun, BytesBeforeTheReadyByteAreDroppedAndThoseAfterItKept) {
    // These hold a ready byte as well. Had they survived the purges during Begin, the tick would
    // stop at this first 0xD0 and leave more than the single 0x43 expected below.
    line.Queue(Bytes{0x41, 0x42, 0xD0, 0x43});
    bootLoader.readyAfterPolls = 100;
    Open();
    PressBegin();
    line.Queue(Bytes{0x41, 0x42, 0xD0, 0x43});  // the Base's own answers were purged; these come now
    host.Tick();
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted.front().message, WM_DEVICE_READY);
    // 0x41 and 0x42 are read and dropped, 0xD0 ends the reading, and 0x43 stays in the input for
    // the step that follows the ready message.
    EXPECT_EQ(Bytes(line.input.begin(), line.input.end()), Bytes{0x43});
    EXPECT_EQ(bootLoader.polls, 1);  // the tick that saw the ready byte still polls
    std::size_t writes = line.Writes().size();
    host.Tick();
    host.Tick();
    EXPECT_EQ(line.Writes().size(), writes);  // ready posted: ticks neither read nor poll
    EXPECT_EQ(host.posted.size(), 1u);
}

TEST_F(UpdateRun, ResultLineShowsTheWaitTextAbout2sAndABlankAbout05s) {
    bootLoader.readyAfterPolls = 100;
    Open();
    PressBegin();
    std::string shown;
    for (int i = 0; i < 9; ++i) {
        clock.Advance(500);
        host.Tick();
        shown += session.IsBlinkOn() ? "1" : "0";
    }
    // Counted from the end of Begin, ticks 1 to 3 fall at 500 to 1500 ms and show the text. Tick 4
    // at 2000 ms blanks it, tick 5 at 2500 ms brings it back, and it stays until tick 9 at 4500
    // ms, again 2000 ms later.
    EXPECT_EQ(shown, "111011110");
    // The ninth tick ended in a blank phase, so the control itself has to be empty and not just
    // the flag off.
    EXPECT_EQ(host.Text(IDC_RESULT_LINE), "");
}

TEST_F(UpdateRun, CancelStopsTheBaseAndRestoresTheControls) {
    bootLoader.readyAfterPolls = 100;
    Open();
    PressBegin();
    std::uint32_t cancelled = clock.now;
    std::size_t from = line.events.size();
    // The button is a toggle: while the run is armed, the same press means Cancel.
    PressBegin();
    // The port stays open for 200 ms after the stop command and is closed without a purge.
    EXPECT_EQ(Traffic(line, from, cancelled), (std::vector<std::string>{"+0 write 3C 57", "+200 close"}));
    EXPECT_FALSE(session.IsArmed());
    EXPECT_EQ(host.Text(IDC_BEGIN_UPDATE), "Begin Update");
    for (int id : {IDC_BEGIN_UPDATE, IDC_DONE, IDC_REFRESH_PORTS, IDC_CONTACT_INFO, IDC_PORT_1, IDC_PORT_1 + 1})
        EXPECT_TRUE(host.Enabled(id)) << id;
    EXPECT_TRUE(host.systemMenuCommandsEnabled);
    // The page image was written during Begin, so Cancel has to remove it again.
    EXPECT_FALSE(platform::FileExists(ImagePath()));
    EXPECT_TRUE(host.messageBoxes.empty());
    // A cancelled run must not leave its port behind as the stored one; -1 stands for no port.
    EXPECT_EQ(StoredPort(), -1);
}

TEST_F(UpdateRun, APortThatCannotBeOpenedGivesOneMessageAndWritesNothing) {
    line.refuseOpens = 2;
    Open();
    PressBegin();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text,
              "Unable to open serial port COM7     \n\nAnother program has the port open. Close it and try again.\n\n" +
                  TraceParagraph());
    EXPECT_EQ(host.messageBoxes[0].caption, "Firmware Update Error");
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Warning);
    // One press uses up both refusals: the open is tried a second time before the single message
    // appears.
    EXPECT_EQ(line.Count(FakeSerialEvent::OpenFailed), 2);
    EXPECT_TRUE(line.Writes().empty());
    EXPECT_EQ(host.Text(IDC_BEGIN_UPDATE), "Begin Update");
    EXPECT_TRUE(host.Enabled(IDC_DONE));
    EXPECT_FALSE(session.IsArmed());
}

TEST_F(UpdateRun, APageImageThatCannotBeBuiltCancelsTheRunThroughThePostedToggle) {
    Open();
    // The first folder still holds the firmware and the second, meant for the page image, does not
    // exist. The firmware file therefore passes and only the building of the image fails.
    session.SetFolders(folder.Path(), folder.Path() + "no-such-folder/");
    // Click leaves posted messages in the queue, which lets the test look at the state between the
    // failure and the toggle that ends the run.
    host.Click(IDC_BEGIN_UPDATE);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, "Unable to create the temporary firmware file.");
    // The run has to be still armed here. The posted toggle acts as Cancel only on an armed run;
    // on an idle one it would begin a new update.
    EXPECT_TRUE(session.IsArmed());
    ASSERT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.posted.front().message, WM_TOGGLE_UPDATE);
    host.RunPostedMessages();
    EXPECT_FALSE(session.IsArmed());
    // The toggle took the same way out as a Cancel press, so the Base gets the same stop command.
    EXPECT_EQ(Hex(LastWrite()), "3C 57");
    EXPECT_FALSE(line.open);
    EXPECT_EQ(host.Text(IDC_BEGIN_UPDATE), "Begin Update");
}

TEST_F(UpdateRun, AFirmwareFileGoneAtBeginStopsAfterWakingTheBaseWithThePortLeftOpen) {
    Open();
    // Removed only after the dialog has opened, so the loss is first met during Begin.
    std::remove((folder.Path() + "fw.bin").c_str());
    PressBegin();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, "Unable to open the firmware hex file:     \n     fw.bin     \n\n"
                                         "The firmware file must lie beside the program, in the folder:\n" +
                                         folder.Path());
    // These are the writes at +0 and +30 of the Begin table; the run stops before the first
    // command at 9600.
    EXPECT_EQ(line.Writes().size(), 2u);  // ESC "$:U9" twice
    EXPECT_TRUE(line.open);
    EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
    EXPECT_FALSE(session.IsArmed());
}

}  // namespace

namespace {

// Each write call is followed by one drain, so the wait after it starts once the bytes have left.
TEST_F(UpdateRun, EachWriteCallDrainsOnceBeforeItsWait) {
    Open();
    PressBegin();
    clock.Advance(500);
    host.Tick();
    std::vector<std::string> kinds;
    std::uint32_t writtenAt = 0;
    for (const FakeSerialEvent& event : line.events) {
        // The tick of the write is kept so that the drain can be shown to come in the same
        // millisecond, before the clock moves on.
        if (event.kind == FakeSerialEvent::Write) kinds.push_back("write"), writtenAt = event.tick;
        if (event.kind == FakeSerialEvent::Drain) {
            kinds.push_back("drain");
            EXPECT_EQ(event.tick, writtenAt);  // before the wait that follows the write
        }
    }
    // Six raw Base commands, then one framed poll: each a single write, each drained once.
    std::vector<std::string> expected;
    for (int i = 0; i < 7; ++i) expected.insert(expected.end(), {"write", "drain"});
    EXPECT_EQ(kinds, expected);
}

TEST_F(UpdateRun, AFramedBlockIsDrainedOnceAfterItsLastFrame) {
    RunUpdate();
    std::size_t frames = 0;
    bool drainedInsideABlock = false;
    // Counts up with each write and goes back to 0 at a drain, so a value other than 0 at the end
    // means bytes that were never drained.
    std::size_t run = 0;  // writes since the last drain
    for (const FakeSerialEvent& event : line.events) {
        if (event.kind == FakeSerialEvent::Write) ++run, ++frames;
        if (event.kind == FakeSerialEvent::Drain) {
            // Set by a drain with no write since the one before it, or before the first write.
            // Drains between the frames of one block show up in the difference taken at the end.
            drainedInsideABlock = drainedInsideABlock || run == 0;
            run = 0;
        }
    }
    EXPECT_GT(frames, 10u);
    EXPECT_EQ(run, 0u);  // the last write was drained too
    EXPECT_FALSE(drainedInsideABlock);
    // The three data frames of a page go out as one block: three writes, one drain.
    std::size_t writes = 0, drains = 0;
    for (const FakeSerialEvent& event : line.events) {
        writes += event.kind == FakeSerialEvent::Write;
        drains += event.kind == FakeSerialEvent::Drain;
    }
    // A single write with its own drain cancels out. A page block of three writes and one drain
    // leaves 2, so three pages leave 6; a drain after each frame would bring the difference down
    // to 0.
    EXPECT_EQ(writes - drains, 3u * 2u);  // three pages, two extra frames each
}

TEST_F(UpdateRun, AnArmedRunHoldsTheWindowAgainstEscCloseAndShowsTheResultLineInDarkRed) {
    bootLoader.readyAfterPolls = 100;
    Open();
    platform::ControlLook look;
    auto resultLook = [&] {
        // Starts from an empty look each time, so a colour or bold set by an earlier call cannot
        // carry over. The look is captured from outside so that bold can be checked after the
        // call.
        look = {};
        dialog.DispatchCtlColor(IDC_RESULT_LINE, look);
        // Color 1, 1, 1 is the test's own mark for "no colour of its own"; it differs from the
        // dark red expected while armed.
        return look.customColor ? look.textColor : platform::Color{1, 1, 1};
    };
    EXPECT_EQ(resultLook(), (platform::Color{1, 1, 1}));
    PressBegin();
    // Asks the dialog directly first; the two calls on the host below then go the whole way a key
    // press or a click takes.
    EXPECT_FALSE(dialog.MayClose(platform::CloseRequest::EscapeKey));
    EXPECT_FALSE(dialog.MayClose(platform::CloseRequest::CloseCommand));
    host.PressEscape();
    host.CloseFromTitleBar();
    EXPECT_FALSE(host.ended);
    EXPECT_EQ(resultLook(), (platform::Color{192, 0, 0}));
    EXPECT_TRUE(look.bold);
    PressBegin();  // Cancel Update
    EXPECT_EQ(resultLook(), (platform::Color{1, 1, 1}));
    // Once cancelled, the same Esc that was ignored above ends the dialog, so the hold lasts no
    // longer than the run.
    host.PressEscape();
    EXPECT_TRUE(host.ended);
}

class RunOutcomes : public UpdateFixture {};

TEST_F(RunOutcomes, EachWayARunEndsIsRecorded) {
    EXPECT_EQ(session.Outcome().kind, OutcomeKind::Pending);
    RunUpdate();
    EXPECT_EQ(session.Outcome(), RunOutcome::Success());
    EXPECT_EQ(OutcomeWord(session.Outcome()), "success");
}

TEST_F(RunOutcomes, CancelAndAPortThatWillNotOpen) {
    bootLoader.readyAfterPolls = 100;
    Open();
    PressBegin();
    EXPECT_EQ(session.Outcome().kind, OutcomeKind::Pending);
    PressBegin();
    EXPECT_EQ(session.Outcome(), RunOutcome::Of(OutcomeKind::Cancelled));
    // A second run on the same session: its failure has to replace the Cancelled left by the first
    // one.
    line.refuseOpens = 2;
    PressBegin();
    EXPECT_EQ(session.Outcome(), RunOutcome::Failure(FailureKind::PortUnavailable));
    EXPECT_EQ(OutcomeWord(session.Outcome()), "port-unavailable");
}

TEST_F(RunOutcomes, APageImageThatCannotBeBuiltIsAFailureNotACancel) {
    Open();
    session.SetFolders(folder.Path(), folder.Path() + "no-such-folder/");
    PressBegin();
    // This failure winds the run down through the same toggle as a Cancel press, so the cancel
    // path must leave an outcome that is already decided as it is.
    EXPECT_EQ(session.Outcome(), RunOutcome::Failure(FailureKind::PageImage));
}

// A device that is gone while the run waits for the indicator ends the run at once.
TEST_F(UpdateRun, ADeviceLostWhileArmedEndsTheRunThroughTheCancelPathWithAMessage) {
    bootLoader.readyAfterPolls = 100;
    Open();
    PressBegin();
    clock.Advance(500);
    host.Tick();
    line.lost = true;
    // Taken after one normal tick, so the count includes a poll that did go out and the device is
    // lost in the middle of the wait.
    std::size_t polls = bootLoader.polls;
    clock.Advance(500);
    host.Tick();
    EXPECT_EQ(bootLoader.polls, polls);  // no poll into a device that is gone
    EXPECT_EQ(Hex(LastWrite()), "3C 57");  // "<W" is tried all the same
    EXPECT_FALSE(line.open);
    EXPECT_FALSE(platform::FileExists(ImagePath()));
    EXPECT_FALSE(session.IsArmed());
    EXPECT_EQ(host.Text(IDC_BEGIN_UPDATE), "Begin Update");
    for (int id : {IDC_BEGIN_UPDATE, IDC_DONE, IDC_REFRESH_PORTS, IDC_CONTACT_INFO, IDC_PORT_1, IDC_PORT_1 + 1})
        EXPECT_TRUE(host.Enabled(id)) << id;
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text,
              "The serial port COM7 is no longer available." + kWrittenClosingText + TraceParagraph());
    EXPECT_EQ(host.messageBoxes[0].caption, "Firmware Update Error");
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(session.Outcome(), RunOutcome::Failure(FailureKind::PortLost));
    // A further tick after the end must not report the same loss a second time.
    clock.Advance(500);
    host.Tick();
    EXPECT_EQ(host.messageBoxes.size(), 1u);
}

}  // namespace
