// Files opened for reading are regular files only; files replaced in place leave nothing behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/File.h"
#include "platform/posix/ConfigFolder.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(FileForReading, OnlyRegularFilesOfAtMost4GiBOpen) {
    TestFolder folder;
    folder.WriteFile("plain", "bytes");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    std::filesystem::create_symlink(folder / "plain", folder / "link-to-plain");
    // Sparse: nothing near 4 GiB is written.
    folder.WriteFile("4GiB", "");
    std::filesystem::resize_file(folder / "4GiB", platform::kLargestReadableFile);
    folder.WriteFile("4GiB+1", "");
    std::filesystem::resize_file(folder / "4GiB+1", platform::kLargestReadableFile + 1);
    const struct {
        std::string path;
        bool opens;
    } cases[] = {
        {folder / "plain", true},    {folder / "link-to-plain", true}, {folder / "4GiB", true},
        {folder / "4GiB+1", false},  {folder / "fifo", false},         {folder / "zero", false},
        {"/dev/null", false},        {folder.Path(), false},           {folder / "missing", false},
    };
    for (const auto& c : cases) {
        platform::File file;
        EXPECT_EQ(file.Open(c.path, platform::File::Mode::Read), c.opens) << c.path;
    }
}

TEST(ReplaceFileText, AFailedReplaceLeavesNoTemporaryFileBehind) {
    TestFolder folder;
    std::filesystem::create_directories(folder / "target.conf");
    EXPECT_FALSE(platform::ReplaceFileText(folder / "target.conf", "text\n"));
    EXPECT_FALSE(std::filesystem::exists(folder / "target.conf.new"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "target.conf"));

    EXPECT_TRUE(platform::ReplaceFileText(folder / "plain.conf", "one\n"));
    EXPECT_TRUE(platform::ReplaceFileText(folder / "plain.conf", "two\n"));
    EXPECT_EQ(folder.ReadFile("plain.conf"), "two\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "plain.conf.new"));
}

}  // namespace
