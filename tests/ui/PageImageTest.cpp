#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "resources/Resource.h"
#include "tests/support/TestProgram.h"
#include "tests/ui/FirmwareWindow.h"

namespace {

// The start of every run folder's name, as a session of this program makes it.
std::string RunPrefix() { return CUpdateSession(TestSettings(), TestIdentity()).RunFolderPrefix(); }

// A firmware pattern whose bytes differ from the 0xFF fill.
std::string Pattern(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

class PageImage : public FirmwareWindow {
protected:
    void ExpectOneMessage(const std::string& text, const std::string& caption) {
        ASSERT_EQ(host.messageBoxes.size(), 1u);
        EXPECT_EQ(host.messageBoxes[0].text, text);
        EXPECT_EQ(host.messageBoxes[0].caption, caption);
        EXPECT_EQ(host.messageBoxes[0].icon, platform::MessageIcon::None);
    }
};

TEST_F(PageImage, IsTheFirmwareInWholePagesFilledWithFF) {
    for (std::size_t length : {0u, 1u, 255u, 256u, 257u, 512u, 40000u}) {
        SCOPED_TRACE(length);
        std::string firmware = Pattern(length);
        program.WriteFile("fw.bin", firmware);
        std::size_t pages = (length + 255) / 256;
        EXPECT_TRUE(session.BuildPageImage("fw.bin"));
        std::string image = ReadWholeFile(ImagePath());
        ASSERT_EQ(image.size(), pages * 256);
        EXPECT_EQ(image.substr(0, length), firmware);
        EXPECT_EQ(image.substr(length), std::string(pages * 256 - length, '\xFF'));
        EXPECT_TRUE(host.messageBoxes.empty());
    }
}

TEST_F(PageImage, TextFirmwareIsCopiedAsItsBytes) {
    std::string hexRecords = ":10010000214601360121470136007EFE09D2190140\r\n:00000001FF\r\n";
    program.WriteFile("fw.hex", hexRecords);
    EXPECT_TRUE(session.BuildPageImage("fw.hex"));
    EXPECT_EQ(ReadWholeFile(ImagePath()), hexRecords + std::string(256 - hexRecords.size(), '\xFF'));
}

// An image of an earlier version at the old shared place is no run's: neither read nor touched.
TEST_F(PageImage, AnImageLeftInTheTemporaryFolderIsNeitherUsedNorTouched) {
    temp.WriteFile("Hex.tmp", std::string(1024, 'S'));
    program.WriteFile("fw.bin", "A");
    EXPECT_TRUE(session.BuildPageImage("fw.bin"));
    EXPECT_EQ(ReadWholeFile(ImagePath()), "A" + std::string(255, '\xFF'));
    EXPECT_EQ(temp.ReadFile("Hex.tmp"), std::string(1024, 'S'));
}

TEST_F(PageImage, MissingFirmwareDeletesTheEarlierImageBeforeTheMessage) {
    program.WriteFile("fw.bin", "A");
    ASSERT_TRUE(session.BuildPageImage("fw.bin"));
    const std::string earlier = ImagePath();
    std::filesystem::remove(program / "fw.bin");
    bool imageAtMessage = true;
    host.onMessageBox = [&](const ShownMessageBox&) {
        imageAtMessage = std::filesystem::exists(ImagePath()) || std::filesystem::exists(earlier);
    };
    EXPECT_FALSE(session.BuildPageImage("fw.bin"));
    ExpectOneMessage("Unable to open the firmware file.", kErrorCaption);
    EXPECT_FALSE(imageAtMessage);
    EXPECT_FALSE(std::filesystem::exists(earlier));
}

// Swapped for a FIFO or a device between start and Begin Update: the image must not hang or
// grow until the temporary file system is full.
TEST_F(PageImage, AFirmwareThatIsNoRegularFileIsNotCopied) {
    ASSERT_EQ(mkfifo((program / "fifo.bin").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", program / "zero.bin");
    for (const char* name : {"fifo.bin", "zero.bin"}) {
        SCOPED_TRACE(name);
        host.messageBoxes.clear();
        EXPECT_FALSE(session.BuildPageImage(name));
        ExpectOneMessage("Unable to open the firmware file.", kErrorCaption);
        EXPECT_FALSE(std::filesystem::exists(ImagePath()));
    }
}

// A link planted under the name that the run's folder would take is passed over, never followed.
TEST_F(PageImage, ALinkWhereTheRunsFolderWouldGoIsNotFollowed) {
    program.WriteFile("fw.bin", Pattern(300));
    program.WriteFile("Hex.tmp", "precious");
    const std::string planted = temp / (RunPrefix() + std::to_string(getpid()) + "-1");
    std::filesystem::create_directory_symlink(program.Path(), planted);
    EXPECT_TRUE(session.BuildPageImage("fw.bin"));
    EXPECT_EQ(std::filesystem::path(ImagePath()).parent_path(),
              std::filesystem::path(temp / (RunPrefix() + std::to_string(getpid()) + "-2")));
    session.DeletePageImage();
    EXPECT_EQ(program.ReadFile("Hex.tmp"), "precious");
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
}

TEST_F(PageImage, InputErrorDuringTheCopyFailsTheBuild) {
    // The process's own memory opens as a file but cannot be read at offset 0.
    UseProgramFolder("/proc/self/");
    EXPECT_FALSE(session.BuildPageImage("mem"));
    ExpectOneMessage("Unable to read the firmware file.", kErrorCaption);
    EXPECT_EQ(ReadWholeFile(ImagePath()).size(), 0u);
}

TEST_F(PageImage, OutputErrorDuringTheCopyStopsAtTheFailingPage) {
    program.WriteFile("fw.bin", Pattern(2048));
    // Writes past 300 bytes fail: the second page cannot be written whole.
    struct rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 300;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool built = session.BuildPageImage("fw.bin");
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(built);
    ExpectOneMessage("Unable to write the temporary firmware file.", kErrorCaption);
    EXPECT_EQ(ReadWholeFile(ImagePath()).size(), 300u);
}

TEST_F(PageImage, PageCountCheckCatchesAFileLongerThanItsLength) {
    // Files of /proc report a length of 0 but give bytes when read.
    UseProgramFolder("/proc/self/");
    EXPECT_FALSE(session.BuildPageImage("status"));
    std::size_t written = ReadWholeFile(ImagePath()).size() / 256;
    ASSERT_GT(written, 0u);
    ExpectOneMessage("Invalid binary output file: \n    Number of pages required = 0\n    Number of pages written = " +
                         std::to_string(written),
                     "ZELT_Update");
}

TEST_F(PageImage, LivesInAPrivateFolderOfItsRunThatGoesWithIt) {
    program.WriteFile("fw.bin", Pattern(10));
    ASSERT_TRUE(session.BuildPageImage("fw.bin"));
    const std::filesystem::path runFolder = std::filesystem::path(ImagePath()).parent_path();
    EXPECT_EQ(runFolder.parent_path(), std::filesystem::path(temp.Path()).parent_path());
    EXPECT_TRUE(runFolder.filename().string().starts_with(RunPrefix()));
    struct stat info{};
    ASSERT_EQ(lstat(runFolder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    session.DeletePageImage();
    EXPECT_FALSE(std::filesystem::exists(runFolder));
    session.DeletePageImage();  // nothing there: no message, no harm
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(PageImage, SampleFirmwareBuildsItsPages) {
    UseProgramFolder(ZELT_SAMPLES_FOLDER);
    ASSERT_TRUE(session.BuildPageImage("TQ91_ZQT_v1.07.bin"));
    std::string firmware = ReadWholeFile(std::string(ZELT_SAMPLES_FOLDER) + "TQ91_ZQT_v1.07.bin");
    std::string image = ReadWholeFile(ImagePath());
    EXPECT_EQ(image.size(), (firmware.size() + 255) / 256 * 256);
    EXPECT_EQ(image.substr(0, firmware.size()), firmware);
}

// Two runs at once, of one program or two copies, each in its own folder: neither build nor
// delete reaches the other's image.
TEST_F(PageImage, TwoRunsAtOnceKeepTheirOwnImages) {
    CUpdateSession other(TestSettings(), TestIdentity());
    CZELT_UpdateDlg otherDialog(other);
    FakeDialogHost otherHost;
    otherDialog.AttachHost(&otherHost);
    other.SetFolders(program.Path(), temp.Path());
    program.WriteFile("a.bin", Pattern(600));
    program.WriteFile("b.bin", std::string(300, 'B'));
    ASSERT_TRUE(session.BuildPageImage("a.bin"));
    ASSERT_TRUE(other.BuildPageImage("b.bin"));
    EXPECT_NE(session.PageImagePath(), other.PageImagePath());
    EXPECT_EQ(ReadWholeFile(ImagePath()).substr(0, 600), Pattern(600));
    other.DeletePageImage();
    EXPECT_EQ(ReadWholeFile(ImagePath()).substr(0, 600), Pattern(600));
    otherDialog.AttachHost(nullptr);
}

// A folder of run folders that others can reach (here opened to all, as one that another user
// made first would be): the start says so, refuses updates, and no image is ever built there.
TEST_F(PageImage, AFolderOfRunFoldersThatIsNotPrivateRefusesUpdates) {
    chmod(temp.Path().c_str(), 0777);
    EXPECT_FALSE(session.CheckTempFolder());
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].caption, kErrorCaption);
    EXPECT_TRUE(host.messageBoxes[0].text.starts_with("No update can be started: the folder " + temp.Path()));
    EXPECT_FALSE(host.Control(IDC_BEGIN_UPDATE).enabled);
    program.WriteFile("fw.bin", Pattern(300));
    EXPECT_FALSE(session.BuildPageImage("fw.bin"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()), {}), 0);
    chmod(temp.Path().c_str(), 0700);
}

// A run whose copy was killed leaves its folder; the next start removes it, and only it. A run
// of another copy holds its folder, whatever the process id in its name says.
TEST_F(PageImage, TheFolderOfAKilledRunIsRemovedAtTheNextStart) {
    CUpdateSession other(TestSettings(), TestIdentity());
    CZELT_UpdateDlg otherDialog(other);
    FakeDialogHost otherHost;
    otherDialog.AttachHost(&otherHost);
    other.SetFolders(program.Path(), temp.Path());
    program.WriteFile("b.bin", std::string(300, 'B'));
    ASSERT_TRUE(other.BuildPageImage("b.bin"));
    // Killed, and its process id since taken by a live process.
    const std::string killed = RunPrefix() + std::to_string(getppid()) + "-1";
    std::filesystem::create_directory(temp / killed);
    std::filesystem::permissions(temp / killed, std::filesystem::perms::owner_all);
    temp.WriteFile(killed + "/Hex.tmp", "image");
    temp.WriteFile("unrelated", "kept");
    session.RemoveFoldersOfEndedRuns();
    EXPECT_FALSE(std::filesystem::exists(temp / killed));
    EXPECT_TRUE(std::filesystem::exists(other.PageImagePath()));
    EXPECT_EQ(temp.ReadFile("unrelated"), "kept");
    other.DeletePageImage();
    otherDialog.AttachHost(nullptr);
}

}  // namespace
