// Folders are made with the mode their caller asks for, parents included, less the umask.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/Folders.h"
#include "tests/support/TestFolder.h"

namespace {

// Gives 0 for a path that cannot be examined, which matches none of the modes expected below.
unsigned ModeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? unsigned(info.st_mode & 07777) : 0u;
}

TEST(MakeFolders, EachFolderMadeGetsTheCallersModeLessTheUmask) {
    TestFolder folder;
    // The umask belongs to the whole process, so it is fixed for the calls and then put back. With
    // 022, a requested 0777 becomes 0755, while 0700 loses nothing.
    const mode_t before = umask(022);
    EXPECT_TRUE(platform::MakeFolders(folder / "open/inner/", 0777));
    EXPECT_TRUE(platform::MakeFolders(folder / "private/inner", 0700));
    EXPECT_TRUE(platform::MakeFolders(folder / "private/inner", 0755));  // already there: as it was
    umask(before);
    EXPECT_EQ(ModeOf(folder / "open"), 0755u);
    EXPECT_EQ(ModeOf(folder / "open/inner"), 0755u);
    EXPECT_EQ(ModeOf(folder / "private"), 0700u);
    EXPECT_EQ(ModeOf(folder / "private/inner"), 0700u);
}

// The file stands once as the last folder asked for and once as a parent.
TEST(MakeFolders, AFileInTheWayIsNoFolder) {
    TestFolder folder;
    folder.WriteFile("taken", "");
    EXPECT_FALSE(platform::MakeFolders(folder / "taken", 0755));
    EXPECT_FALSE(platform::MakeFolders(folder / "taken/inner/", 0755));
}

}  // namespace
