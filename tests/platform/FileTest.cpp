// Files opened for reading are regular files only; files replaced in place leave nothing behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/File.h"
#include "platform/posix/ConfigFolder.h"
#include "tests/support/TestFolder.h"

namespace {

// The same file is tried on both sides of its length: 5 bytes open under a bound of 5 and are
// refused under 4. A link is judged by its target, so the link to /dev/zero is refused and the one
// to the plain file obeys the same bound.
TEST(FileForReading, OnlyRegularFilesWithinTheCallersBoundOpen) {
    TestFolder folder;
    folder.WriteFile("plain", "bytes");
    // Nobody opens the writing end, so an open that waits for a writer would hang the test instead
    // of failing.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    std::filesystem::create_symlink(folder / "plain", folder / "link-to-plain");
    // Sparse: nothing near 4 GiB is written. Without a bound any length opens.
    folder.WriteFile("4GiB+1", "");
    // One byte past 4 GiB: a length cut to 32 bits would read as 1.
    std::filesystem::resize_file(folder / "4GiB+1", (std::int64_t{1} << 32) + 1);
    constexpr std::int64_t kAny = platform::kAnyLength;
    const struct {
        std::string path;
        std::int64_t longest;
        bool opens;
    } cases[] = {
        {folder / "plain", kAny, true}, {folder / "link-to-plain", kAny, true}, {folder / "4GiB+1", kAny, true},
        {folder / "plain", 5, true},    {folder / "plain", 4, false},           {folder / "link-to-plain", 4, false},
        {folder / "fifo", kAny, false}, {folder / "zero", kAny, false},         {"/dev/null", kAny, false},
        {folder.Path(), kAny, false},   {folder / "missing", kAny, false},
    };
    for (const auto& c : cases) {
        platform::File file;
        EXPECT_EQ(file.Open(c.path, platform::File::Mode::Read, c.longest), c.opens) << c.path << " " << c.longest;
    }
    std::string text;
    EXPECT_FALSE(platform::ReadWholeFile(folder / "plain", text, 4));
    EXPECT_TRUE(platform::ReadWholeFile(folder / "plain", text, 5));
    EXPECT_EQ(text, "bytes");
}

// A folder at the target makes the replace fail, and it must still be there afterwards.
TEST(ReplaceFileText, AFailedReplaceLeavesNoTemporaryFileBehind) {
    TestFolder folder;
    std::filesystem::create_directories(folder / "target.conf");
    EXPECT_FALSE(platform::ReplaceFileText(folder / "target.conf", "text\n"));
    EXPECT_FALSE(std::filesystem::exists(folder / "target.conf.new"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "target.conf"));

    // The first call creates the file, the second replaces the text that is there.
    EXPECT_TRUE(platform::ReplaceFileText(folder / "plain.conf", "one\n"));
    EXPECT_TRUE(platform::ReplaceFileText(folder / "plain.conf", "two\n"));
    EXPECT_EQ(folder.ReadFile("plain.conf"), "two\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "plain.conf.new"));
}

}  // namespace
