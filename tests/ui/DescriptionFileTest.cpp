/*
 * Loads firmware description files of many shapes and checks what the update window then shows:
 * the version and file lines, the update button and the warnings. A test writes its files into the
 * program folder, calls LoadFirmwareDescription() and reads the outcome from the fake host and the
 * dialog's two fields. The first line of a description is the version and the second names the
 * firmware file, which must be openable for the update to stay enabled. Loops over several files
 * clear the message boxes and enable the button before each load, so that no case inherits the
 * result of the one before.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "firmware/FirmwarePackage.h"
#include "platform/File.h"
#include "resources/Resource.h"
#include "tests/ui/FirmwareWindow.h"

namespace {

const std::string kDescriptionName = "Veltaro_TQ91_OBQ_ZQT.txt";

// The documents' text, then the folder where the file was looked for.
std::string FirmwareHexMessage(const std::string& name, const std::string& folder) {
    // The runs of five blanks belong to the text, since the messages are compared exactly. The
    // folder is expected just as program.Path() gives it.
    return "Unable to open the firmware hex file:     \n     " + name + "     " +
           "\n\nThe firmware file must lie beside the program, in the folder:\n" + folder;
}

// Sets a file's last change to a local calendar time.
void SetLocalModificationTime(const std::string& path, int year, int month, int day, int hour,
                              int minutes, int seconds) {
    // A tm counts years from 1900 and months from 0: November 2020 becomes 120 and 10.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minutes;
    local.tm_sec = seconds;
    // With -1 mktime finds out itself whether summer time applies; a fixed 0 would shift a summer
    // date by an hour where clocks change.
    local.tm_isdst = -1;
    std::time_t time = std::mktime(&local);
    // The first entry is the last access, the second the last change; both get whole seconds.
    struct timespec times[2] = {{time, 0}, {time, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

using DescriptionFile = FirmwareWindow;

TEST_F(DescriptionFile, LinesAreReadAsTheyStand) {
    struct Case {
        const char* content;
        const char* version;
        const char* name;
    };
    // A line ends at its line feed or at the end of the file, and one carriage return before the
    // line feed goes with it: of "\t\r\r\n" the "\t\r" stays. Blanks are kept, an empty version is
    // accepted, and lines after the second are ignored.
    const Case cases[] = {
        {"TQ9.1 ZQT 1.07\nfw.bin\n", "TQ9.1 ZQT 1.07", "fw.bin"},
        {"TQ9.1 ZQT 1.07\r\nfw.bin\r\n", "TQ9.1 ZQT 1.07", "fw.bin"},
        {"TQ9.1 ZQT 1.07\nfw.bin", "TQ9.1 ZQT 1.07", "fw.bin"},
        {"1.07\r\nfw.bin\r\nthird line\nfw2.bin\n", "1.07", "fw.bin"},
        {"\nfw.bin\n", "", "fw.bin"},
        {" 1.07\t\r\r\nfw.bin\n", " 1.07\t\r", "fw.bin"},
        {"1.07\n sp ace.bin\n", "1.07", " sp ace.bin"},
    };
    // Both named files must exist, or the load would end in a warning. fw2.bin, which stands on a
    // fourth line, is left out on purpose: it must not be looked for.
    program.WriteFile("fw.bin", "firmware");
    program.WriteFile(" sp ace.bin", "firmware");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        program.WriteFile(kDescriptionName, c.content);
        host.messageBoxes.clear();
        host.EnableDlgItem(IDC_BEGIN_UPDATE, true);
        dialog.LoadFirmwareDescription();
        EXPECT_EQ(dialog.FirmwareVersion(), c.version);
        EXPECT_EQ(dialog.FirmwareFileName(), c.name);
        EXPECT_TRUE(host.messageBoxes.empty());
        EXPECT_TRUE(host.Enabled(IDC_BEGIN_UPDATE));
        EXPECT_EQ(host.Text(IDC_FIRMWARE_VERSION_LINE), std::string("Firmware version  =  ") + c.version);
        // Only the beginning is compared, because the brackets hold the time at which the file was
        // just written.
        EXPECT_TRUE(host.Text(IDC_FIRMWARE_FILE_LINE).starts_with(std::string("Firmware file  =  ") + c.name + "     ("));
    }
}

TEST_F(DescriptionFile, WithoutASecondLineNamesAnEmptyFirmwareFile) {
    // The firmware path is then the program folder itself, which is no file.
    const char* contents[] = {"", "1.07", "1.07\n", "1.07\r\n", "1.07\n\n", "1.07\nfw.bin \n"};
    // With fw.bin present, the last case can fail only through the blank after its name, which
    // shows that names are not trimmed.
    program.WriteFile("fw.bin", "firmware");
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        program.WriteFile(kDescriptionName, content);
        host.messageBoxes.clear();
        host.EnableDlgItem(IDC_BEGIN_UPDATE, true);
        dialog.LoadFirmwareDescription();
        // The other contents have no second line or an empty one, so the message names nothing
        // between its blanks.
        std::string name = std::string(content).ends_with("fw.bin \n") ? "fw.bin " : "";
        ASSERT_EQ(host.messageBoxes.size(), 1u);
        EXPECT_EQ(host.messageBoxes[0].text, FirmwareHexMessage(name, program.Path()));
        EXPECT_EQ(host.messageBoxes[0].caption, kWarningCaption);
        EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Warning);
        // The version is dropped as well, even where the first line was read as 1.07: the two
        // fields are filled together or not at all.
        EXPECT_EQ(dialog.FirmwareVersion(), "");
        EXPECT_EQ(dialog.FirmwareFileName(), "");
        EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
        EXPECT_EQ(host.Text(IDC_FIRMWARE_VERSION_LINE), "Firmware version  =  ");
        // The line still shows the name that was tried, but without a date.
        EXPECT_EQ(host.Text(IDC_FIRMWARE_FILE_LINE), "Firmware file  =  " + name);
    }
}

TEST_F(DescriptionFile, MissingDescriptionDisablesTheUpdateAndLeavesTheFileLine) {
    // The old texts make it visible that loading empties these three lines.
    host.SetDlgItemText(IDC_BOOT_LOADER_LINE, "old");
    host.SetDlgItemText(IDC_PROGRESS_LINE, "old");
    host.SetDlgItemText(IDC_RESULT_LINE, "old");
    dialog.LoadFirmwareDescription();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    // This message gives the full path in one piece, where the one about the firmware file gives
    // name and folder apart.
    EXPECT_EQ(host.messageBoxes[0].text, "Unable to open the firmware description file:     \n     " +
                                             program.Path() + kDescriptionName +
                                             "     \n\nFirmware update wil be disabled.");
    EXPECT_EQ(host.messageBoxes[0].caption, kWarningCaption);
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
    EXPECT_EQ(host.Text(IDC_FIRMWARE_VERSION_LINE), "Firmware version  =  ");
    // The line ends at the equals sign, without the two blanks that follow it once a name has been
    // read.
    EXPECT_EQ(host.Text(IDC_FIRMWARE_FILE_LINE), "Firmware file  =");
    EXPECT_EQ(host.Text(IDC_BOOT_LOADER_LINE), "");
    EXPECT_EQ(host.Text(IDC_PROGRESS_LINE), "");
    EXPECT_EQ(host.Text(IDC_RESULT_LINE), "");
    EXPECT_EQ(dialog.FirmwareFileName(), "");
}

TEST_F(DescriptionFile, MissingFirmwareFileEmptiesBothFields) {
    // Only the description is written, so the file it names cannot be found.
    program.WriteFile(kDescriptionName, "TQ9.1 ZQT 1.07\r\nTQ91_ZQT_v1.08.bin\r\n");
    dialog.LoadFirmwareDescription();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, FirmwareHexMessage("TQ91_ZQT_v1.08.bin", program.Path()));
    EXPECT_EQ(host.messageBoxes[0].caption, kWarningCaption);
    EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(dialog.FirmwareVersion(), "");
    EXPECT_EQ(dialog.FirmwareFileName(), "");
    EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
    EXPECT_EQ(host.Text(IDC_FIRMWARE_VERSION_LINE), "Firmware version  =  ");
    EXPECT_EQ(host.Text(IDC_FIRMWARE_FILE_LINE), "Firmware file  =  TQ91_ZQT_v1.08.bin");
}

// A FIFO would block the start in its open, a device such as /dev/zero never ends, and a file
// past 4 GiB would wrap the pages' offsets: none of them is firmware.
TEST_F(DescriptionFile, AFirmwareThatIsNoRegularFileOfAtMost4GiBIsRefusedAsUnopenable) {
    ASSERT_EQ(mkfifo((program / "fifo.bin").c_str(), 0600), 0);
    // The link itself lies in the program folder, so the check must look at what it leads to.
    std::filesystem::create_symlink("/dev/zero", program / "zero.bin");
    // The folder must exist for the path through "sub/.." to resolve. Steps above the root stay at
    // the root, so the third name reaches /dev/zero as well.
    std::filesystem::create_directories(program / "sub");
    program.WriteFile("huge.bin", "");
    // One byte over the limit. Growing a file this way writes no data, so it takes hardly any room
    // on file systems with sparse files.
    std::filesystem::resize_file(program / "huge.bin", kLargestPackageFile + 1);
    for (const std::string name : {"fifo.bin", "zero.bin", "sub/../../../../../../../../dev/zero", "huge.bin"}) {
        SCOPED_TRACE(name);
        program.WriteFile(kDescriptionName, "1.07\n" + name + "\n");
        host.messageBoxes.clear();
        host.EnableDlgItem(IDC_BEGIN_UPDATE, true);
        dialog.LoadFirmwareDescription();
        ASSERT_EQ(host.messageBoxes.size(), 1u);
        EXPECT_EQ(host.messageBoxes[0].text, FirmwareHexMessage(name, program.Path()));
        EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
    }
    // Exactly 4 GiB still fits: its last page starts at offset 0xFFFFFF00.
    std::filesystem::resize_file(program / "huge.bin", kLargestPackageFile);
    // The description of the last round still names huge.bin, so the size is all that has changed.
    host.messageBoxes.clear();
    dialog.LoadFirmwareDescription();
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(DescriptionFile, ADescriptionFileThatIsAFifoIsRefusedWithoutBlocking) {
    // Nobody writes to this FIFO, so a plain open for reading would never return and the test
    // would hang instead of failing.
    ASSERT_EQ(mkfifo((program / kDescriptionName).c_str(), 0600), 0);
    dialog.LoadFirmwareDescription();
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_TRUE(host.messageBoxes[0].text.starts_with("Unable to open the firmware description file:"));
    EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
}

TEST_F(DescriptionFile, EmptyProgramFolderAndNoNameDisableWithoutAMessage) {
    // Files are then looked for in the working folder.
    std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back right after the load,
    // before any check.
    std::filesystem::current_path(program.Path());
    program.WriteFile(kDescriptionName, "1.07\n");
    UseProgramFolder("");
    dialog.LoadFirmwareDescription();
    std::filesystem::current_path(before);
    // Folder and name are both empty, so there is no path to try and no warning. With a folder
    // set, the same content brings the firmware file message.
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(dialog.FirmwareVersion(), "");
    EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
    EXPECT_EQ(host.Text(IDC_FIRMWARE_FILE_LINE), "Firmware file  =");
}

TEST_F(DescriptionFile, FileLineShowsTheFirmwareDateAndEachCheckReadsItAgain) {
    program.WriteFile(kDescriptionName, "1.07\nfw.bin\n");
    program.WriteFile("fw.bin", "firmware");
    SetLocalModificationTime(program / "fw.bin", 2020, 11, 5, 0, 5, 7);
    dialog.LoadFirmwareDescription();
    // The hour after midnight is shown as 0, not 12, and an hour of one digit is padded with a
    // blank, hence the two blanks after the comma.
    EXPECT_EQ(host.Text(IDC_FIRMWARE_FILE_LINE), "Firmware file  =  fw.bin     (11-5-2020,  0:05:07 AM)");

    SetLocalModificationTime(program / "fw.bin", 2024, 2, 1, 23, 59, 59);
    // The description is not loaded again here: the check alone fetches the new date, and 23
    // o'clock becomes 11 PM.
    EXPECT_TRUE(session.CheckFirmwareFile());
    EXPECT_EQ(host.Text(IDC_FIRMWARE_FILE_LINE), "Firmware file  =  fw.bin     (2-1-2024, 11:59:59 PM)");
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(DescriptionFile, CheckOfAVanishedFirmwareFileKeepsTheFields) {
    program.WriteFile(kDescriptionName, "1.07\nfw.bin\n");
    program.WriteFile("fw.bin", "firmware");
    dialog.LoadFirmwareDescription();
    // Removed only after a successful load, so the fields are filled when the check fails.
    std::filesystem::remove(program / "fw.bin");
    EXPECT_FALSE(session.CheckFirmwareFile());
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].text, FirmwareHexMessage("fw.bin", program.Path()));
    EXPECT_FALSE(host.Enabled(IDC_BEGIN_UPDATE));
    EXPECT_EQ(host.Text(IDC_FIRMWARE_FILE_LINE), "Firmware file  =  fw.bin");
    // Unlike a failed load, a failed check leaves version and name in place; it only disables the
    // button and takes the date off the line.
    EXPECT_EQ(dialog.FirmwareVersion(), "1.07");
    EXPECT_EQ(dialog.FirmwareFileName(), "fw.bin");
}

TEST_F(DescriptionFile, SampleFilesLoad) {
    UseProgramFolder(ZELT_SAMPLES_FOLDER);
    dialog.LoadFirmwareDescription();
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_TRUE(host.Enabled(IDC_BEGIN_UPDATE));
    EXPECT_EQ(host.Text(IDC_FIRMWARE_VERSION_LINE), "Firmware version  =  TQ9.1 ZQT 1.07 SAMPLE - not for real modules");
    // The date depends on when the samples were put there, so only the text before it and the end
    // of AM or PM are compared.
    EXPECT_TRUE(host.Text(IDC_FIRMWARE_FILE_LINE).starts_with("Firmware file  =  TQ91_ZQT_v1.07.bin     ("));
    EXPECT_TRUE(host.Text(IDC_FIRMWARE_FILE_LINE).ends_with("M)"));
}

}  // namespace
