// The page transfer on its own, with a fake owner in place of the session: the report it returns
// on every exit, and the order of what it asks of its owner as it ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/Sha256.h"
#include "serial/RS232.h"
#include "tests/support/FakeBootLoader.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WrittenTexts.h"
#include "update/FirmwareTransfer.h"

namespace {

const std::string kProduct = "Veltaro TQ9.1 Radio in ZQT Indicator";
const std::string kFailed = "status 3 Firmware update failed";

std::string Sha256Of(const std::string& bytes) {
    platform::Sha256 hash;
    hash.Update(bytes.data(), bytes.size());
    return hash.HexDigest();
}

// Writes down each call, in order; the report of each page as the transfer hands it over.
class FakeOwner : public TransferOwner {
public:
    std::vector<std::string> calls;
    std::vector<TransferReport> pages;
    bool firmwareChecks = true;
    int abortAfterPage = -1;  // an abort is asked for once this many pages are accepted
    FakeClock& clock;

    explicit FakeOwner(FakeClock& c) : clock(c) {}

    void ShowStatus(StatusLine line, const std::string& text) override {
        calls.push_back("status " + std::to_string(int(line)) + " " + text);
    }
    void ShowFailure(const std::string& text, platform::MessageIcon) override { calls.push_back("failure " + text); }
    void ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon) override {
        calls.push_back("message " + caption + ": " + text);
    }
    void ShowProgress(platform::ProgressState state, int done, int total) override {
        calls.push_back("progress " + std::to_string(int(state)) + " " + std::to_string(done) + "/" +
                        std::to_string(total));
    }
    void RequestAttention() override { calls.push_back("attention"); }
    void RedrawNow() override {}
    void PaintAndHandleOneMessage() override {}
    void StopBaseLink() override { calls.push_back("stop"); }
    void BusyWait(std::uint32_t ms) override { clock.Wait(ms); }
    bool IsAbortRequested() const override {
        return abortAfterPage >= 0 && !pages.empty() && pages.back().pagesAccepted >= abortAfterPage;
    }
    bool RecheckFirmwareFile() override {
        calls.push_back("recheck");
        return firmwareChecks;
    }
    void StoreUpdatedPort(int port) override { calls.push_back("store " + std::to_string(port)); }
    void OnPageAccepted(const TransferReport& sofar) override {
        pages.push_back(sofar);
        if (onPage) onPage(sofar.pagesAccepted);
    }
    // Where the run's record is written: before any box that waits for the user.
    void OnOutcomeKnown(const TransferReport& report) override {
        calls.push_back(std::string("decided ") + (report.outcome.kind == OutcomeKind::Succeeded ? "success" : "not"));
    }
    std::function<void(int)> onPage;  // the test's hand in the image while the pages go out

    // The calls from the first that reads first on.
    std::vector<std::string> From(const std::string& first) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == first) return std::vector<std::string>(calls.begin() + long(i), calls.end());
        return {};
    }
};

// What the owner is asked after a success, from storing the port on.
std::vector<std::string> SuccessFromStore() {
    return {"store 7",
            "stop",
            "status 3 " + kProduct + " firmware successfully updated",
            "progress 1 3/3",
            "attention",
            "decided success",
            "message Firmware Update Complete: The " + kProduct + " firmware has been successfully updated.     ",
            "progress 0 0/0"};
}

class FirmwareTransferAlone : public ::testing::Test, protected ScriptedDevice {
protected:
    FirmwareTransferAlone() : owner(clock) {
        folder.WriteFile("Hex.tmp", std::string(3 * 256, '\x5A'));
        port.Open(7, 38400, 'N', 8, 1);
    }

    TransferReport Run() { return FirmwareTransfer(port, folder / "Hex.tmp", 256, firmware, owner).Run(); }

    // What the image was built from: by default the whole image.
    FirmwareDigest firmware{3 * 256, Sha256Of(std::string(3 * 256, '\x5A'))};

    TestFolder folder;
    CRS232 port;
    FakeOwner owner;
};

TEST_F(FirmwareTransferAlone, ASuccessReportsEveryPageAndEndsInTheSuccessOrder) {
    const TransferReport report = Run();
    EXPECT_EQ(report.outcome, RunOutcome::Success());
    EXPECT_EQ(report.pagesAccepted, 3);
    EXPECT_EQ(report.pageCount, 3);
    EXPECT_EQ(report.pagesResent, 0);
    EXPECT_EQ(report.bootLoaderReply, "KX-ZQT-1.05");
    ASSERT_EQ(owner.pages.size(), 4u);  // 0 of 3 as the pages begin, then each accepted page
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(owner.pages[std::size_t(k)].pagesAccepted, k);
        EXPECT_EQ(owner.pages[std::size_t(k)].pageCount, 3);
        EXPECT_EQ(owner.pages[std::size_t(k)].pagesStartTick, report.pagesStartTick);
    }
    EXPECT_TRUE(bootLoader.endMarker);
    EXPECT_EQ(owner.From("store 7"), SuccessFromStore());
}

struct EndCase {
    const char* name;
    std::function<void(FakeBootLoader&, FakeOwner&)> script;
    RunOutcome outcome;
    int accepted, count, resent;
    std::string reply;                    // the boot loader's reply as far as it came
    std::vector<std::string> fromStop;  // what the owner is asked from the stop of the Base link on
};

std::vector<std::string> FailedFromStop(const std::string& head) {
    return {"stop", kFailed, "decided not", "failure " + head + kWrittenClosingText};
}

class FirmwareTransferEnd : public FirmwareTransferAlone, public ::testing::WithParamInterface<EndCase> {};

TEST_P(FirmwareTransferEnd, ReportsHowFarItCameAndEndsInItsOrder) {
    const EndCase& c = GetParam();
    c.script(bootLoader, owner);
    const TransferReport report = Run();
    EXPECT_EQ(report.outcome, c.outcome);
    EXPECT_EQ(report.pagesAccepted, c.accepted);
    EXPECT_EQ(report.pageCount, c.count);
    EXPECT_EQ(report.pagesResent, c.resent);
    EXPECT_EQ(report.bootLoaderReply, c.reply);
    EXPECT_EQ(owner.From("stop"), c.fromStop);
    EXPECT_FALSE(bootLoader.endMarker);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirmwareTransferEnd,
    ::testing::Values(
        EndCase{"AReplyCutShort", [](FakeBootLoader& b, FakeOwner&) {
                    b.versionReply = "KX-ZQ";
                    b.sendGoAhead = false;
                },
                RunOutcome::Failure(FailureKind::NoResponse), 0, 0, 0, "KX-ZQ",
                FailedFromStop("No response from the " + kProduct +
                                 ".\n\nThis procedure is trying to update a ZQT Indicator that contains a TQ9.1 "
                                 "Radio Module.")},
        EndCase{"RejectedThenAnUnknownReply",
                [](FakeBootLoader& b, FakeOwner&) { b.pageReplies[1] = {'@', '@', 'A'}; },
                RunOutcome::Failure(FailureKind::PageNotAccepted), 1, 3, 2, "KX-ZQT-1.05",
                FailedFromStop("Have tried 2 times to send the current firmware page to the " + kProduct + ".")},
        EndCase{"SilentAtTheLastPage", [](FakeBootLoader& b, FakeOwner&) { b.silentAtPage = 2; },
                RunOutcome::Failure(FailureKind::NoPageResponse), 2, 3, 0, "KX-ZQT-1.05",
                FailedFromStop("No response from the " + kProduct + ".")},
        EndCase{"AbortAfterAPage", [](FakeBootLoader&, FakeOwner& o) { o.abortAfterPage = 1; },
                RunOutcome::Of(OutcomeKind::Interrupted), 1, 3, 0, "KX-ZQT-1.05",
                {"stop", kFailed, "progress 0 0/0", "decided not"}}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

// A device that goes away ends the step's wait at once; the step's own failure stays the head and
// the lost port follows as the cause.
struct LostCase {
    const char* name;
    std::function<void(FakeBootLoader&, FakeSerialLine&)> script;
    std::string head;
    int accepted;
};

class DeviceGone : public FirmwareTransferAlone, public ::testing::WithParamInterface<LostCase> {};

TEST_P(DeviceGone, EndsTheStepAtOnceWithItsFailureAndTheLostPortAsTheCause) {
    GetParam().script(bootLoader, line);
    const std::uint32_t start = clock.now;
    const TransferReport report = Run();
    EXPECT_LT(clock.now - start, 1000u) << "waited for a reply from a device that has gone";
    EXPECT_EQ(report.outcome, RunOutcome::Failure(FailureKind::PortLost));
    EXPECT_EQ(report.pagesAccepted, GetParam().accepted);
    EXPECT_EQ(owner.From("stop"),
              FailedFromStop(GetParam().head + "\n\nThe serial port COM7 is no longer available."));
    EXPECT_FALSE(bootLoader.endMarker);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, DeviceGone,
    ::testing::Values(
        LostCase{"AtTheVersionRequest", [](FakeBootLoader&, FakeSerialLine& l) { l.lost = true; },
                 "No response from the " + kProduct +
                     ".\n\nThis procedure is trying to update a ZQT Indicator that contains a TQ9.1 Radio Module.",
                 0},
        LostCase{"AfterTheVersionReply",
                 [](FakeBootLoader& b, FakeSerialLine& l) {
                     b.sendGoAhead = false;
                     auto answer = l.onWrite;
                     l.onWrite = [&b, &l, answer](const std::vector<std::uint8_t>& bytes) {
                         answer(bytes);
                         if (b.versionRequests == 1) l.lost = true;
                     };
                 },
                 "No ready response from the " + kProduct + ".", 0},
        LostCase{"DuringThePages",
                 [](FakeBootLoader& b, FakeSerialLine& l) {
                     b.silentAtPage = 1;
                     b.onPageSent = [&l](int page) { l.lost = page == 1; };
                 },
                 "No response from the " + kProduct + ".", 1},
        // The last page's reply came in, then the device went before the end marker's write.
        LostCase{"AtTheEndMarker",
                 [](FakeBootLoader& b, FakeSerialLine& l) { b.onPageSent = [&l](int page) { l.lost = page == 2; }; },
                 "Unable to send the end of the firmware to the " + kProduct + ", so the update was not completed.",
                 3}),
    [](const ::testing::TestParamInfo<LostCase>& p) { return std::string(p.param.name); });

// Once the end marker is written whole, everything is delivered: a device that goes right after it
// is only the trace's concern.
TEST_F(FirmwareTransferAlone, ADeviceGoneRightAfterTheEndMarkerLeavesASuccess) {
    auto answer = line.onWrite;
    line.onWrite = [this, answer](const std::vector<std::uint8_t>& bytes) {
        answer(bytes);
        if (bootLoader.endMarker) line.lost = true;
    };
    const TransferReport report = Run();
    EXPECT_TRUE(line.lost);
    EXPECT_EQ(report.outcome, RunOutcome::Success());
    EXPECT_EQ(report.pagesAccepted, 3);
    EXPECT_EQ(owner.From("store 7"), SuccessFromStore());
}

TEST_F(FirmwareTransferAlone, APageImageThatCannotBeOpenedStopsTheBaseAndSaysSoWithoutAResultLine) {
    std::remove((folder / "Hex.tmp").c_str());
    const TransferReport report = Run();
    EXPECT_EQ(report.outcome, RunOutcome::Failure(FailureKind::TempFileOpen));
    EXPECT_EQ(report.pageCount, 0);
    EXPECT_EQ(report.bootLoaderReply, "KX-ZQT-1.05");
    EXPECT_EQ(owner.From("stop"), (std::vector<std::string>{
                                    "stop", "decided not",
                                    "failure Unable to open the temporary firmware file.               "}));
}

TEST_F(FirmwareTransferAlone, AFirmwareFileThatNoLongerChecksOutSendsNothing) {
    owner.firmwareChecks = false;
    const std::size_t eventsBefore = line.events.size();
    const TransferReport report = Run();
    EXPECT_EQ(report.outcome, RunOutcome::Failure(FailureKind::FirmwareCheck));
    EXPECT_EQ(owner.calls, std::vector<std::string>{"recheck"});
    EXPECT_EQ(line.events.size(), eventsBefore);
}

// Whatever makes the bytes sent differ from the firmware that was checked, the module never
// hears the end marker, and the run fails through the transfer's own failure path.
struct DigestCase {
    const char* name;
    std::function<void(TestFolder& folder, FakeOwner& owner, FirmwareDigest& firmware)> change;
};

class SentBytes : public FirmwareTransferAlone, public ::testing::WithParamInterface<DigestCase> {};

TEST_P(SentBytes, ThatDifferFromTheCheckedFirmwareGetNoEndMarker) {
    GetParam().change(folder, owner, firmware);
    const TransferReport report = Run();
    EXPECT_EQ(report.outcome, RunOutcome::Failure(FailureKind::SentBytesDiffer));
    EXPECT_FALSE(bootLoader.endMarker);
    EXPECT_EQ(owner.From("stop"),
              FailedFromStop("The firmware pages sent differ from the firmware file that was checked, so the update "
                             "was not completed."));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SentBytes,
    ::testing::Values(
        DigestCase{"ImageRewrittenAfterTheFirstPage",
                   [](TestFolder& f, FakeOwner& o, FirmwareDigest&) {
                       o.onPage = [&f](int accepted) {
                           if (accepted == 1) f.WriteFile("Hex.tmp", std::string(3 * 256, '\x5B'));
                       };
                   }},
        DigestCase{"ImageOnePageLonger",
                   [](TestFolder& f, FakeOwner&, FirmwareDigest&) {
                       f.WriteFile("Hex.tmp", std::string(4 * 256, '\x5A'));
                   }},
        DigestCase{"ImageOnePageShorter",
                   [](TestFolder& f, FakeOwner&, FirmwareDigest&) {
                       f.WriteFile("Hex.tmp", std::string(2 * 256, '\x5A'));
                   }},
        DigestCase{"NoDigestKnown", [](TestFolder&, FakeOwner&, FirmwareDigest& d) { d.sha256.clear(); }}),
    [](const ::testing::TestParamInfo<DigestCase>& p) { return std::string(p.param.name); });

// The fill after the firmware's end is not the firmware's: only the bytes up to its length count.
TEST_F(FirmwareTransferAlone, TheLastPageIsHashedToTheFirmwaresLength) {
    const std::string bytes = std::string(2 * 256 + 10, '\x5A');
    folder.WriteFile("Hex.tmp", bytes + std::string(246, '\xFF'));
    firmware = {static_cast<std::int64_t>(bytes.size()), Sha256Of(bytes)};
    EXPECT_EQ(Run().outcome, RunOutcome::Success());
    EXPECT_TRUE(bootLoader.endMarker);
}

}  // namespace
