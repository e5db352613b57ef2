// The boot loader handshake and the page transfer: records, replies, outcomes and time limits.
#include <functional>

#include "tests/support/WrittenTexts.h"
#include "tests/ui/UpdateFixture.h"

namespace {

// Runs whole firmware updates through the dialog against a fake port, clock and boot loader, and
// checks the bytes sent, their timing and what the window shows. A test first sets the firmware
// and scripts the boot loader, then RunUpdate opens the window, presses the button and ticks until
// the ready byte starts the transfer. Afterwards the test reads the outcome from the port's event
// list, the boot loader's records and the dialog host. Failures and time limits are tables of
// cases that share one test body each.
const std::string kProduct = "Veltaro TQ9.1 Radio in ZQT Indicator";

const std::string& kClosing = kWrittenClosingText;

class Transfer : public UpdateFixture {
protected:
    // Progress line as shown at each refresh (each first send and each resend).
    std::vector<std::string> progressAtRefresh;
    // Must be called before RunUpdate. It takes the host's one message hook, so a test that sets
    // onHandleOneMessage itself cannot also use it. The line is read during the refresh, when it
    // already names the page about to go out.
    void RecordProgress() {
        host.onHandleOneMessage = [this] { progressAtRefresh.push_back(host.Text(IDC_PROGRESS_LINE)); };
    }
    // Gives the tick of the first write with exactly these bytes, so a resent frame counts from
    // its first sending. Zero means that no such write took place.
    std::uint32_t TickOfWrite(const Bytes& bytes) const {
        for (const FakeSerialEvent& event : line.events)
            if (event.kind == FakeSerialEvent::Write && event.bytes == bytes) return event.tick;
        return 0;
    }
    // Gives the tick of the first close, or zero if the port was not closed.
    std::uint32_t TickOfClose() const {
        for (const FakeSerialEvent& event : line.events)
            if (event.kind == FakeSerialEvent::Close) return event.tick;
        return 0;
    }
};

// 600 bytes make three pages: two full ones and one of 88 bytes, which Padded fills up with 168
// bytes of 0xFF.
TEST_F(Transfer, SendsEveryPageAndReportsSuccess) {
    SetFirmware(Pattern(600));
    RecordProgress();
    RunUpdate();
    EXPECT_EQ(bootLoader.image, Padded(firmware));
    EXPECT_EQ(bootLoader.offsets, (std::vector<std::uint32_t>{0, 256, 512}));
    EXPECT_TRUE(bootLoader.endMarker);
    EXPECT_EQ(bootLoader.malformedFrames, 0);
    EXPECT_EQ(progressAtRefresh.front(),
              "Sending firmware page    1  of    3.   Number of firmware pages that had to be resent =  0");
    EXPECT_EQ(host.Text(IDC_BOOT_LOADER_LINE), "Boot loader version  =  KX-ZQT-1.05");
    EXPECT_EQ(host.Text(IDC_PROGRESS_LINE),
              "Sending firmware page    3  of    3.   Number of firmware pages that had to be resent =  0");
    EXPECT_EQ(host.Text(IDC_RESULT_LINE), kProduct + " firmware successfully updated");
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, "The " + kProduct + " firmware has been successfully updated.     ");
    EXPECT_EQ(host.messageBoxes[0].caption, "Firmware Update Complete");
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Information);
    // The port number is stored by a successful run. The failure tests read -1 here, the default
    // StoredPort gives when nothing is stored.
    EXPECT_EQ(StoredPort(), 7);
    EXPECT_FALSE(platform::FileExists(ImagePath()));
    EXPECT_FALSE(line.open);
    EXPECT_EQ(LastWrite(), ToBytes("<W"));
    EXPECT_EQ(host.Text(IDC_BEGIN_UPDATE), "Begin Update");
    for (int id : {IDC_BEGIN_UPDATE, IDC_DONE, IDC_REFRESH_PORTS, IDC_CONTACT_INFO, IDC_PORT_1, IDC_PORT_1 + 1})
        EXPECT_TRUE(host.Enabled(id)) << id;
    EXPECT_TRUE(host.systemMenuCommandsEnabled);
    EXPECT_EQ(host.waitCursorDepth, 0);
}

TEST_F(Transfer, PageRecordsGoOutAsFramesSeparatedBy20Ms) {
    SetFirmware(Pattern(512));
    RunUpdate();
    // Page 1: header frame, three data frames of 86, 86 and 84 bytes, checksum frame.
    std::vector<FakeSerialEvent> writes;
    for (const FakeSerialEvent& event : line.events)
        if (event.kind == FakeSerialEvent::Write) writes.push_back(event);
    std::size_t header = 0;
    // Bytes 0 to 19 lead the frame, then come the payload and two zero bytes, which makes 22 bytes
    // around any payload. Byte 19 is the payload length, here 4, and the three digits are that
    // length plus 15, here "019". The payload is the page's offset, high byte first: 00 00 01 00
    // is 256.
    Bytes expectedHeader = {0x3C, 0x24, 0x3A, 0x50, 0x30, 0x31, 0x39, 0x41, 0x8C, 0x11, 0xEE, 0xEE, 0xFF,
                            0xFF, 0x00, 0x00, 0x22, 0x00, 0x46, 0x04, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    while (header < writes.size() && writes[header].bytes != expectedHeader) ++header;
    // The search stops at writes.size() when no header matches. This check keeps the four reads
    // after the header inside the list.
    ASSERT_LT(header + 4, writes.size());
    // The page splits into 86 + 86 + 84 = 256 bytes, and each frame adds its 22 bytes.
    EXPECT_EQ(writes[header + 1].bytes.size(), 86u + 22u);
    EXPECT_EQ(writes[header + 1].tick - writes[header].tick, 20u);
    EXPECT_EQ(writes[header + 2].bytes.size(), 86u + 22u);
    EXPECT_EQ(writes[header + 2].tick, writes[header + 1].tick);  // frames of a block follow at once
    EXPECT_EQ(writes[header + 3].bytes.size(), 84u + 22u);
    // 84 data bytes plus 15 give the digits "099".
    EXPECT_EQ(std::string(writes[header + 3].bytes.begin() + 4, writes[header + 3].bytes.begin() + 7), "099");
    Bytes sumFrame = writes[header + 4].bytes;
    ASSERT_EQ(sumFrame.size(), 23u);
    // Only the low byte of the sum is sent. A full page of Pattern holds each byte value once,
    // because 7 is odd, so the sum is 32640 = 0x7F80 and the byte sent is 0x80.
    unsigned sum = 0;
    for (std::size_t i = 256; i < 512; ++i) sum += firmware[i];
    EXPECT_EQ(sumFrame[20], sum & 0xFF);
    EXPECT_EQ(writes[header + 4].tick - writes[header + 3].tick, 20u);
    // The end marker, 20 ms later "<W", 200 ms later the port closes.
    Bytes endFrame = {0x3C, 0x24, 0x3A, 0x50, 0x30, 0x31, 0x39, 0x41, 0x8C, 0x11, 0xEE, 0xEE, 0xFF,
                      0xFF, 0x00, 0x00, 0x22, 0x00, 0x46, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    // The end marker is built like a page header, with FF FF FF FF in place of the offset.
    EXPECT_EQ(TickOfWrite(ToBytes("<W")) - TickOfWrite(endFrame), 20u);
    EXPECT_EQ(TickOfClose() - TickOfWrite(ToBytes("<W")), 200u);
}

TEST_F(Transfer, ARejectedPageGoesOutAgainIdenticallyAndTheResentCountShowsFromTheNextPage) {
    SetFirmware(Pattern(3 * 256));
    // Replies are keyed by page, counted from 0, and used up one per send: two rejections, then
    // the acceptance. Three pages and two resends give the five sends below.
    bootLoader.pageReplies[1] = {'@', '@', '!'};
    RecordProgress();
    RunUpdate();
    ASSERT_EQ(bootLoader.pageSends.size(), 5u);
    EXPECT_EQ(bootLoader.offsets, (std::vector<std::uint32_t>{0, 256, 256, 256, 512}));
    EXPECT_EQ(bootLoader.pageSends[1], bootLoader.pageSends[2]);
    EXPECT_EQ(bootLoader.pageSends[1], bootLoader.pageSends[3]);
    const std::string head = "Sending firmware page  ";
    const std::string tail = ".   Number of firmware pages that had to be resent = ";
    // One entry per send. The line is not rewritten for a resend, so page 2 shows 0 three times
    // and the two resends first appear with page 3.
    EXPECT_EQ(progressAtRefresh, (std::vector<std::string>{
                                     head + "  1  of    3" + tail + " 0", head + "  2  of    3" + tail + " 0",
                                     head + "  2  of    3" + tail + " 0", head + "  2  of    3" + tail + " 0",
                                     head + "  3  of    3" + tail + " 2"}));
    EXPECT_EQ(bootLoader.image, firmware);
    EXPECT_EQ(host.messageBoxes.at(0).caption, "Firmware Update Complete");
}

TEST_F(Transfer, RepaintsEveryFourthPageAndHandlesOneMessagePerSend) {
    SetFirmware(Pattern(9 * 256));
    // Page 4 is a multiple of four and page 5 is not, so only the resend of page 4 adds a repaint,
    // while both resends add a handled message.
    bootLoader.pageReplies[4] = {'@', '!'};
    bootLoader.pageReplies[5] = {'@', '!'};
    RunUpdate();
    EXPECT_EQ(host.redrawCount, 4);            // pages 0, 4, 8 and the resend of page 4
    EXPECT_EQ(host.paintAndMessageCount, 11);  // nine pages and two resends
}

// The wait before a header runs from the reply on; a slow repaint does not stretch the page.
TEST_F(Transfer, TheWindowRefreshTakesPlaceInsideTheWaitBeforeTheNextHeader) {
    SetFirmware(Pattern(2 * 256));
    // Makes each refresh cost 5 ms. If the wait began after the refresh instead of at the reply,
    // the gap checked below would be 45 ms, not 40.
    host.onHandleOneMessage = [this] { clock.Advance(5); };
    RunUpdate();
    std::vector<std::uint32_t> oneByteFrames, headers;
    for (const FakeSerialEvent& event : line.events) {
        // Skips short writes such as "<W", so that bytes 19 and 20 exist in what is read next.
        if (event.kind != FakeSerialEvent::Write || event.bytes.size() < 21) continue;
        if (event.bytes[19] == 1) oneByteFrames.push_back(event.tick);  // polls, then the two sums
        // Byte 20 is the high byte of the offset. It is 0 for these pages and 0xFF in the end
        // marker, which is kept out this way.
        if (event.bytes[19] == 4 && event.bytes[20] == 0) headers.push_back(event.tick);
    }
    ASSERT_EQ(headers.size(), 2u);
    ASSERT_GE(oneByteFrames.size(), 2u);
    std::uint32_t sumOfPage0 = oneByteFrames[oneByteFrames.size() - 2];
    // Sum of page 0, 20 ms wait, the reply is in, 20 ms from then the header of page 1.
    EXPECT_EQ(headers[1] - sumOfPage0, 40u);
}

// Eleven characters before the CR are as many as in KX-ZQT-1.05. With a zero in front they pass,
// although KX-ZQT-1.04 is refused, and the shown text ends at that zero.
TEST_F(Transfer, AcceptsElevenBytesWhoseFirstIsZero) {
    // The zero is added by count because a literal "\0" followed by 0 and 1 would be read as the
    // single octal escape \001.
    bootLoader.versionReply = std::string(1, '\0') + "0123456789\r";
    RunUpdate();
    EXPECT_EQ(host.Text(IDC_BOOT_LOADER_LINE), "Boot loader version  =  ");
    EXPECT_TRUE(bootLoader.endMarker);
}

// One way for a run to fail. The script changes the boot loader before the run; the texts are what
// the box and the window must show afterwards.
struct FailureCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(FakeBootLoader&)> script;
    // The start of the box's text; the shared closing text and the trace paragraph follow it.
    std::string head;
    // Empty when the run ends before a version is accepted.
    std::string bootLoaderLine;
    // Empty when the run ends before the first page; otherwise it still names the page that
    // failed.
    std::string progressLine;
};

// Pages count from 1 here. The resent count is fixed at 0 because the failing page's own resends
// do not reach the line.
std::string Progress(int page, int pages) {
    char text[128];
    std::snprintf(text, sizeof text,
                  "Sending firmware page  %3d  of  %3d.   Number of firmware pages that had to be resent =  0", page,
                  pages);
    return text;
}

const std::string kVersionLine = "Boot loader version  =  KX-ZQT-1.05";
// Also expected when the version text arrives without its CR: an unfinished reply counts as none.
const std::string kNoResponse = "No response from the " + kProduct +
                                ".\n\nThis procedure is trying to update a ZQT Indicator that contains a TQ9.1 Radio "
                                "Module.";
const std::string kInvalidVersion = "Invalid version response from the " + kProduct + ".     ";

class TransferFailure : public Transfer, public ::testing::WithParamInterface<FailureCase> {};

// Whatever the stage of the failure, the run must end the same way: "<W" sent last, port closed,
// no end marker, no port stored, the page image removed and the buttons usable again.
TEST_P(TransferFailure, StopsTheBaseAndShowsWhatWentWrong) {
    const FailureCase& c = GetParam();
    SetFirmware(Pattern(3 * 256));
    c.script(bootLoader);
    RunUpdate();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    // TraceParagraph also checks that the run left exactly one trace file.
    EXPECT_EQ(host.messageBoxes[0].text, c.head + kClosing + TraceParagraph());
    EXPECT_EQ(host.messageBoxes[0].caption, "Firmware Update Error");
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(host.Text(IDC_RESULT_LINE), "Firmware update failed");
    EXPECT_EQ(host.Text(IDC_BOOT_LOADER_LINE), c.bootLoaderLine);
    EXPECT_EQ(host.Text(IDC_PROGRESS_LINE), c.progressLine);
    EXPECT_FALSE(line.open);
    EXPECT_EQ(LastWrite(), ToBytes("<W"));
    EXPECT_FALSE(bootLoader.endMarker);
    EXPECT_EQ(StoredPort(), -1);
    EXPECT_FALSE(platform::FileExists(ImagePath()));
    EXPECT_TRUE(host.Enabled(IDC_BEGIN_UPDATE));
    EXPECT_TRUE(host.Enabled(IDC_DONE));
}

// '!' accepts a page, '@' rejects it and any other byte ends the run. The number in "Have tried"
// counts the rejections of the current page: five '@' give 5, an 'A' at once gives 0, and two '@'
// followed by a zero byte give 2. Scripts count pages from 0 and the progress line from 1, so
// silence at page 1 shows as page 2.
INSTANTIATE_TEST_SUITE_P(
    Table, TransferFailure,
    ::testing::Values(
        FailureCase{"SilentBootLoader", [](FakeBootLoader& b) { b.answerVersion = false; }, kNoResponse, "", ""},
        FailureCase{"VersionWithoutCr", [](FakeBootLoader& b) { b.versionReply = "KX-ZQT-1.05"; }, kNoResponse, "",
                    ""},
        FailureCase{"OtherVersion", [](FakeBootLoader& b) { b.versionReply = "KX-ZQT-1.04\r"; }, kInvalidVersion, "",
                    ""},
        FailureCase{"LoneCr", [](FakeBootLoader& b) { b.versionReply = "\r"; }, kInvalidVersion, "", ""},
        FailureCase{"TwelveCharacters", [](FakeBootLoader& b) { b.versionReply = "KX-ZQT-1.05X\r"; },
                    kInvalidVersion, "", ""},
        FailureCase{"NoGoAhead", [](FakeBootLoader& b) { b.sendGoAhead = false; },
                    "No ready response from the " + kProduct + ".", kVersionLine, ""},
        FailureCase{"LineFeedAfterCr", [](FakeBootLoader& b) { b.goAhead = {'\n', '!'}; },
                    "Invalid ready response from the " + kProduct + ".     ", kVersionLine, ""},
        FailureCase{"SilentAtSecondPage", [](FakeBootLoader& b) { b.silentAtPage = 1; },
                    "No response from the " + kProduct + ".", kVersionLine, Progress(2, 3)},
        FailureCase{"FiveRejections", [](FakeBootLoader& b) { b.pageReplies[0] = {'@', '@', '@', '@', '@'}; },
                    "Have tried 5 times to send the current firmware page to the " + kProduct + ".", kVersionLine,
                    Progress(1, 3)},
        FailureCase{"UnexpectedReply", [](FakeBootLoader& b) { b.pageReplies[0] = {0x41}; },
                    "Have tried 0 times to send the current firmware page to the " + kProduct + ".", kVersionLine,
                    Progress(1, 3)},
        FailureCase{"UnexpectedReplyAfterTwoRejections", [](FakeBootLoader& b) { b.pageReplies[2] = {'@', '@', 0}; },
                    "Have tried 2 times to send the current firmware page to the " + kProduct + ".", kVersionLine,
                    Progress(3, 3)}),
    [](const ::testing::TestParamInfo<FailureCase>& p) { return std::string(p.param.name); });

// One time limit. From lastRequest to "<W" must pass exactly waits + limit, for the version 10 +
// 3000 = 3010 ms.
struct LimitCase {
    const char* name;
    std::function<void(FakeBootLoader&)> script;
    Bytes lastRequest;    // the write after which the limit runs
    std::uint32_t waits;  // fixed waits between that write and the start of the limit
    std::uint32_t limit;
};

class TransferLimit : public Transfer, public ::testing::WithParamInterface<LimitCase> {};

// The clock runs only by waits, so the time from the last request to "<W" is exact.
TEST_P(TransferLimit, GivesUpExactlyWhenTheLimitHasPassed) {
    const LimitCase& c = GetParam();
    // The firmware is the 600-byte pattern from SetUp, whose first page is full. The checksum
    // frame in the table relies on that.
    c.script(bootLoader);
    RunUpdate();
    std::uint32_t request = TickOfWrite(c.lastRequest);
    // Zero would mean the frame was never sent, and the difference below would measure from tick 0
    // instead.
    ASSERT_NE(request, 0u);
    EXPECT_EQ(TickOfWrite(ToBytes("<W")) - request, c.waits + c.limit);
}

// The text has 19 characters: that is the length byte, and 19 + 15 gives the digits "034".
const Bytes kVersionFrame = Concat(
    Concat(ToBytes("<$:P034"), Bytes{0x41, 0x8C, 0x11, 0xEE, 0xEE, 0xFF, 0xFF, 0x00, 0x00, 0x22, 0x00, 0x46, 19}),
    Concat(ToBytes("&*-KX-ZQT-TQ91-1.05"), Bytes{0, 0}));

// The go-ahead is timed from the version request as well, since the version reply adds no time to
// its 10 + 2000 ms. A page's limit runs from its checksum frame, the last one of the page.
INSTANTIATE_TEST_SUITE_P(
    Table, TransferLimit,
    ::testing::Values(LimitCase{"Version", [](FakeBootLoader& b) { b.answerVersion = false; }, kVersionFrame, 10, 3000},
                      LimitCase{"GoAhead", [](FakeBootLoader& b) { b.sendGoAhead = false; }, kVersionFrame, 10, 2000},
                      LimitCase{"PageReply", [](FakeBootLoader& b) { b.silentAtPage = 0; },
                                Concat(Concat(ToBytes("<$:P016"), Bytes{0x41, 0x8C, 0x11, 0xEE, 0xEE, 0xFF, 0xFF,
                                                                       0x00, 0x00, 0x22, 0x00, 0x46, 1}),
                                       Bytes{0x80, 0, 0}),  // page 0 of the pattern sums to 0x80
                                20, 5000}),
    [](const ::testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

// With no pages to send, the run counts as a failure; an end marker alone must not go out.
TEST_F(Transfer, AnEmptyFirmwareSendsNoPageAndNoEndMarker) {
    SetFirmware({});
    RunUpdate();
    EXPECT_TRUE(bootLoader.pageSends.empty());
    EXPECT_FALSE(bootLoader.endMarker);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text,
              "The firmware file holds no data, so there is nothing to send to the " + kProduct + "." + kClosing +
                  TraceParagraph());
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(host.Text(IDC_RESULT_LINE), "Firmware update failed");
    EXPECT_EQ(LastWrite(), ToBytes("<W"));
    EXPECT_EQ(StoredPort(), -1);
}

TEST_F(Transfer, APageImageThatCannotBeOpenedEndsWithoutClosingTextOrIcon) {
    Open();
    PressBegin();
    // The steps of RunUpdate are written out so that the image can vanish between the button press
    // and the ready byte. The version exchange still takes place, so the boot loader line is
    // filled.
    std::remove(ImagePath().c_str());
    TickUntilReady();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, "Unable to open the temporary firmware file.               \n\n" + TraceParagraph());
    EXPECT_EQ(host.messageBoxes[0].caption, "Firmware Update Error");
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::None);
    EXPECT_EQ(host.Text(IDC_RESULT_LINE), "");
    EXPECT_EQ(host.Text(IDC_BOOT_LOADER_LINE), kVersionLine);
    EXPECT_FALSE(line.open);
    EXPECT_EQ(LastWrite(), ToBytes("<W"));
}

TEST_F(Transfer, AFirmwareFileGoneBeforeTheTransferSendsNothingAndLeavesThePortOpen) {
    Open();
    PressBegin();
    // Removed while the window is armed. The file is missed before the version request, so the
    // boot loader is asked nothing.
    std::remove((folder.Path() + "fw.bin").c_str());
    TickUntilReady();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, "Unable to open the firmware hex file:     \n     fw.bin     \n\n"
                                         "The firmware file must lie beside the program, in the folder:\n" +
                                         folder.Path());
    EXPECT_EQ(bootLoader.versionRequests, 0);
    EXPECT_TRUE(line.open);
    EXPECT_FALSE(platform::FileExists(ImagePath()));
    EXPECT_EQ(host.Text(IDC_BEGIN_UPDATE), "Begin Update");
    EXPECT_TRUE(host.Enabled(IDC_DONE));
}

}  // namespace

namespace {

using platform::ProgressState;
using Shown = FakeDialogHost::ShownProgress;

// The window hears page k of n as the pages go; the end calls the user back and clears it.
TEST_F(Transfer, ProgressGoesToTheWindowPageByPageAndTheEndCallsTheUserBack) {
    SetFirmware(Pattern(600));
    RunUpdate();
    // The first number counts finished pages, so three pages give four entries, from 0 to 3,
    // before the clearing one.
    EXPECT_EQ(host.progress, (std::vector<Shown>{{ProgressState::Normal, 0, 3}, {ProgressState::Normal, 1, 3},
                                                  {ProgressState::Normal, 2, 3}, {ProgressState::Normal, 3, 3},
                                                  {ProgressState::None, 0, 0}}));
    EXPECT_EQ(host.attentionRequests, 1);
}

// After a failure the progress shows the error while its message is up, and is cleared after.
TEST_F(Transfer, AFailureShowsTheErrorUntilItsMessageIsDismissed) {
    SetFirmware(Pattern(600));
    // Page 0 is accepted and page 1 gets a byte that is neither '!' nor '@', so the run fails with
    // one of three pages done.
    bootLoader.pageReplies[1] = {'A'};
    std::vector<Shown> atTheBox;
    // Copies the progress while the box is up; by the time RunUpdate returns it has been cleared.
    host.onMessageBox = [&](const ShownMessageBox&) { atTheBox = host.progress; };
    RunUpdate();
    ASSERT_FALSE(atTheBox.empty());
    EXPECT_EQ(atTheBox.back(), (Shown{ProgressState::Error, 1, 3}));
    EXPECT_EQ(host.progress.back(), (Shown{ProgressState::None, 0, 0}));
    EXPECT_EQ(host.attentionRequests, 1);
}

}  // namespace
