#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "tests/ui/FirmwareWindow.h"

namespace {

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

TEST_F(PageImage, LongerStaleImageIsCut) {
    temp.WriteFile("Hex.tmp", std::string(1024, 'S'));
    program.WriteFile("fw.bin", "A");
    EXPECT_TRUE(session.BuildPageImage("fw.bin"));
    EXPECT_EQ(ReadWholeFile(ImagePath()), "A" + std::string(255, '\xFF'));
}

TEST_F(PageImage, MissingFirmwareDeletesTheStaleImageBeforeTheMessage) {
    temp.WriteFile("Hex.tmp", std::string(512, 'S'));
    bool imageAtMessage = true;
    host.onMessageBox = [&](const ShownMessageBox&) { imageAtMessage = std::filesystem::exists(ImagePath()); };
    EXPECT_FALSE(session.BuildPageImage("missing.bin"));
    ExpectOneMessage("Unable to open the firmware file.", kErrorCaption);
    EXPECT_FALSE(imageAtMessage);
    EXPECT_FALSE(std::filesystem::exists(ImagePath()));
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

TEST_F(PageImage, SymbolicLinkAtTheImagePathIsNotFollowed) {
    program.WriteFile("fw.bin", Pattern(300));
    program.WriteFile("victim", "precious");
    std::filesystem::create_symlink(program / "victim", ImagePath());
    EXPECT_FALSE(session.BuildPageImage("fw.bin"));
    ExpectOneMessage("Unable to create the temporary firmware file.", kErrorCaption);
    EXPECT_EQ(program.ReadFile("victim"), "precious");

    session.DeletePageImage();  // removes the link, never what it points to
    EXPECT_FALSE(std::filesystem::is_symlink(ImagePath()));
    EXPECT_EQ(program.ReadFile("victim"), "precious");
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

TEST_F(PageImage, IsDeletedAndLivesInTheTemporaryFolder) {
    EXPECT_EQ(session.PageImagePath(), temp.Path() + "Hex.tmp");
    program.WriteFile("fw.bin", Pattern(10));
    ASSERT_TRUE(session.BuildPageImage("fw.bin"));
    session.DeletePageImage();
    EXPECT_FALSE(std::filesystem::exists(ImagePath()));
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

}  // namespace
