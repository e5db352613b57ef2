// The firmware package against its checksum file, through the window: at start-up, where a
// mismatch leaves the window disabled, and at Begin Update, where the bytes read into the page
// image are checked once more.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "firmware/ChecksumFile.h"
#include "platform/Sha256.h"
#include "tests/ui/UpdateFixture.h"

namespace {

const std::string kSums = "Veltaro_TQ91_OBQ_ZQT.sha256";
const std::string kDescription = "Veltaro_TQ91_OBQ_ZQT.txt";
const std::string kWarningCaption = "Veltaro TQ9.1 Radio in ZQT Indicator Update";
const std::string kErrorCaption = "Firmware Update Error";

std::string Sha256Of(const std::string& bytes) {
    platform::Sha256 hash;
    hash.Update(bytes.data(), bytes.size());
    return hash.HexDigest();
}

std::string NamedFileText(const std::string& head, const std::string& name, bool disabled = true) {
    return head + "     \n     " + name + "     \n\nThe package should be copied again." +
           (disabled ? "\n\nFirmware update will be disabled." : "");
}

class PackageChecksum : public UpdateFixture {
protected:
    std::string FileText(const std::string& name) const { return folder.ReadFile(name); }

    // The checksum file as the build writes it, for the files as they are now.
    void WriteMatchingSums() {
        folder.WriteFile(kSums, Sha256Of(FileText("fw.bin")) + "  fw.bin\n" + Sha256Of(FileText(kDescription)) + "  " +
                                    kDescription + "\n");
    }

    // Start-up as the window does it; the messages stay for the test.
    void StartUp() {
        portMap = std::make_unique<ScopedPortMap>(folder.Path(), "COM7=/dev/null\nCOM9=/dev/null\n");
        session.SetFolders(folder.Path(), folder.Path());
        host.Create(dialog);
    }

    // The last field of the history's last line: the firmware check.
    std::string HistoryCheckColumn() const {
        std::string history = ReadWholeFile(StateFolder() + "history.csv");
        if (history.size() < 2) return "(no history)";
        history.resize(history.size() - 2);
        return history.substr(history.find_last_of(",\n") + 1);
    }
};

struct StartCase {
    const char* name;
    std::function<void(TestFolder&)> change;  // the program's folder  // after the checksum file was written
    std::function<std::string(const std::string& folder)> message;
};

class PackageAtStartUp : public PackageChecksum, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PackageAtStartUp, AMismatchLeavesTheWindowDisabledAndSaysWhichFile) {
    WriteMatchingSums();
    GetParam().change(folder);
    StartUp();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, GetParam().message(folder.Path()));
    EXPECT_EQ(host.messageBoxes[0].caption, kWarningCaption);
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
    EXPECT_EQ(dialog.FirmwareFileName(), "");
    EXPECT_EQ(host.Text(IDC_FIRMWARE_VERSION_LINE), "Firmware version  =  ");
    // No refresh of the port list enables it again.
    host.Tick();
    EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
}

std::string FirmwareDiffers(const std::string&) {
    return NamedFileText("The firmware file does not match the package's checksum file:", "fw.bin");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PackageAtStartUp,
    ::testing::Values(
        StartCase{"FirmwareCutByOneByte",
                  [](TestFolder& f) {
                      std::string fw = f.ReadFile("fw.bin");
                      fw.pop_back();
                      f.WriteFile("fw.bin", fw);
                  },
                  FirmwareDiffers},
        StartCase{"OneByteChanged",
                  [](TestFolder& f) {
                      std::string fw = f.ReadFile("fw.bin");
                      fw[300] = static_cast<char>(fw[300] ^ 0x01);
                      f.WriteFile("fw.bin", fw);
                  },
                  FirmwareDiffers},
        StartCase{"FirmwareSwappedForAnotherBuild",
                  [](TestFolder& f) { f.WriteFile("fw.bin", std::string(600, '\x42')); },
                  FirmwareDiffers},
        StartCase{"DescriptionChanged",
                  [](TestFolder& f) { f.WriteFile(kDescription, "1.08\nfw.bin\n"); },
                  [](const std::string&) {
                      return NamedFileText("The firmware description file does not match the package's checksum file:",
                                           kDescription);
                  }},
        StartCase{"ChecksumFileEmpty", [](TestFolder& f) { f.WriteFile(kSums, ""); },
                  [](const std::string& folder) {
                      return NamedFileText("The package's checksum file is not in the form of sha256sum:",
                                           folder + kSums);
                  }},
        StartCase{"ChecksumFileMalformed",
                  [](TestFolder& f) { f.WriteFile(kSums, "fw.bin: OK\n"); },
                  [](const std::string& folder) {
                      return NamedFileText("The package's checksum file is not in the form of sha256sum:",
                                           folder + kSums);
                  }},
        StartCase{"ChecksumFileListsAnotherName",
                  [](TestFolder& f) {
                      f.WriteFile(kSums, Sha256Of(f.ReadFile("fw.bin")) + "  fw2.bin\n" +
                                                    Sha256Of(f.ReadFile(kDescription)) + "  " + kDescription + "\n");
                  },
                  [](const std::string&) {
                      return NamedFileText("The package's checksum file does not list the firmware file:", "fw.bin");
                  }},
        StartCase{"ChecksumFileIsAFifo",
                  [](TestFolder& f) {
                      std::remove((f / kSums).c_str());
                      ASSERT_EQ(mkfifo((f / kSums).c_str(), 0600), 0);
                  },
                  [](const std::string& folder) {
                      return NamedFileText("The package's checksum file is not a regular file:", folder + kSums);
                  }},
        // A link that leads nowhere is something in the checksum file's place, not its absence.
        StartCase{"ChecksumFileIsADanglingLink",
                  [](TestFolder& f) {
                      std::remove((f / kSums).c_str());
                      ASSERT_EQ(symlink((f / "gone.sha256").c_str(), (f / kSums).c_str()), 0);
                  },
                  [](const std::string& folder) {
                      return NamedFileText("The package's checksum file is not a regular file:", folder + kSums);
                  }},
        // Good lines first: only the size refuses it, before it is read.
        StartCase{"ChecksumFileLargerThan64KiB",
                  [](TestFolder& f) { f.WriteFile(kSums, f.ReadFile(kSums) + std::string(64 * 1024, '\n')); },
                  [](const std::string& folder) {
                      return NamedFileText("The package's checksum file is larger than 64 KiB:", folder + kSums);
                  }}),
    [](const ::testing::TestParamInfo<StartCase>& p) { return std::string(p.param.name); });

// Empty lines, in the middle, at the end, or with a CR, are skipped as sha256sum -c skips them.
TEST_F(PackageChecksum, EmptyLinesAreSkippedAsSha256sumSkipsThem) {
    for (const std::string& around : {std::string("\n"), std::string("\r\n\n")}) {
        const std::string fw = Sha256Of(FileText("fw.bin")) + "  fw.bin\n";
        const std::string description = Sha256Of(FileText(kDescription)) + "  " + kDescription + "\n";
        std::map<std::string, std::string> digests;
        EXPECT_TRUE(ParseChecksumLines(around + fw + around + description + around, digests));
        EXPECT_EQ(digests.size(), 2u);
    }
    std::map<std::string, std::string> digests;
    EXPECT_FALSE(ParseChecksumLines("\n\n", digests)) << "no entry at all";
    EXPECT_FALSE(ParseChecksumLines(" \n" + Sha256Of("") + "  fw.bin\n", digests)) << "a blank is not an empty line";
}

TEST_F(PackageChecksum, AMatchingPackageWithATrailingEmptyLineIsChecked) {
    WriteMatchingSums();
    folder.WriteFile(kSums, FileText(kSums) + "\n");
    StartUp();
    EXPECT_TRUE(host.messageBoxes.empty());
    PressBegin();
    TickUntilReady();
    EXPECT_EQ(session.Outcome(), RunOutcome::Success());
    EXPECT_EQ(HistoryCheckColumn(), "checked");
}

TEST_F(PackageChecksum, AMatchingPackageIsSentAndRecordedAsChecked) {
    WriteMatchingSums();
    StartUp();
    EXPECT_TRUE(host.messageBoxes.empty());
    host.messageBoxes.clear();
    PressBegin();
    TickUntilReady();
    EXPECT_EQ(session.Outcome(), RunOutcome::Success());
    EXPECT_EQ(bootLoader.image, Padded(firmware));
    EXPECT_EQ(HistoryCheckColumn(), "checked");
}

// A port that does not open (another copy holds it) reads no firmware: its line names no check,
// and no size or digest beside it.
TEST_F(PackageChecksum, ARunWhosePortDoesNotOpenRecordsNoCheck) {
    WriteMatchingSums();
    StartUp();
    line.refuseOpens = 2;  // the second open, after the companion was asked, too
    PressBegin();
    EXPECT_EQ(session.Outcome(), RunOutcome::Failure(FailureKind::PortUnavailable));
    EXPECT_EQ(HistoryCheckColumn(), "");
    const std::string history = ReadWholeFile(StateFolder() + "history.csv");
    EXPECT_NE(history.find(",fw.bin,,,1.07,"), std::string::npos) << history;  // no size, no digest
}

// A user's own firmware without a checksum file is sent as the documents say, and the history
// says it was not checked.
TEST_F(PackageChecksum, WithoutAChecksumFileTheFirmwareIsSentUnchecked) {
    StartUp();
    EXPECT_TRUE(host.messageBoxes.empty());
    PressBegin();
    TickUntilReady();
    EXPECT_EQ(session.Outcome(), RunOutcome::Success());
    EXPECT_EQ(HistoryCheckColumn(), "unchecked");
}

// Swapped after start-up: the bytes read into the page image are not the listed ones, so the
// run ends through the page image's failure path before the indicator is ever polled.
TEST_F(PackageChecksum, AFirmwareChangedBetweenStartUpAndBeginIsRefused) {
    WriteMatchingSums();
    StartUp();
    SetFirmware(Pattern(601));
    PressBegin();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text,
              NamedFileText("The firmware file does not match the package's checksum file:", "fw.bin", false));
    EXPECT_EQ(host.messageBoxes[0].caption, kErrorCaption);
    EXPECT_EQ(session.Outcome(), RunOutcome::Failure(FailureKind::FirmwareChanged));
    EXPECT_FALSE(session.IsArmed());
    EXPECT_EQ(bootLoader.polls, 0);
    EXPECT_TRUE(bootLoader.pageSends.empty());
    EXPECT_FALSE(platform::FileExists(ImagePath()));
    EXPECT_EQ(LastWrite(), ToBytes("<W"));
    EXPECT_EQ(HistoryCheckColumn(), "mismatch");
}

// Whatever rewrites the page image while the pages go out, the module never hears the end marker.
TEST_F(PackageChecksum, AnImageChangedDuringTheTransferGetsNoEndMarker) {
    StartUp();
    bootLoader.onPageSent = [this](int page) {
        if (page == 0) std::ofstream(ImagePath(), std::ios::binary) << std::string(3 * 256, '\x42');
    };
    PressBegin();
    TickUntilReady();
    EXPECT_EQ(session.Outcome(), RunOutcome::Failure(FailureKind::SentBytesDiffer));
    EXPECT_FALSE(bootLoader.endMarker);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_TRUE(host.messageBoxes[0].text.starts_with(
        "The firmware pages sent differ from the firmware file that was checked, so the update was not completed."
        "\n\nFirmware update terminated."));
    EXPECT_EQ(host.messageBoxes[0].caption, kErrorCaption);
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Warning);
}

}  // namespace
