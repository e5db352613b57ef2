// Run folders: a run holds its folder while it lives, and a clean-up removes only the folders
// that no run holds, whatever process ids their names carry.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/RunFolder.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "ZELT_Update-run-";

// A folder as a run of a killed copy leaves it: private, with its image, held by nobody.
void LeaveFolder(const TestFolder& base, const std::string& name) {
    fs::create_directory(base / name);
    fs::permissions(base / name, fs::perms::owner_all);
    base.WriteFile(name + "/Hex.tmp", "image");
}

// No process runs under this id, whose name a run in another pid namespace may still carry.
const std::string kNoSuchProcess = "999999999";

TEST(RunFolder, OnlyFoldersThatNoRunHoldsAreRemovedWhateverTheirProcessIds) {
    TestFolder base;
    platform::RunFolder running = platform::RunFolder::Make(base.Path(), kPrefix);
    ASSERT_FALSE(running.Empty());
    base.WriteFile(running.Path().substr(base.Path().size()) + "Hex.tmp", "image");
    // Seen from another pid namespace, the holder's id names no process here.
    const std::string foreign = std::string(kPrefix) + kNoSuchProcess + "-1";
    fs::rename(fs::path(running.Path()).parent_path(), base / foreign);
    // A killed run whose id now belongs to a live process (here the test's parent).
    const std::string reused = kPrefix + std::to_string(getppid()) + "-1";
    LeaveFolder(base, reused);
    base.WriteFile("unrelated", "kept");

    platform::RemoveFoldersOfEndedRuns(base.Path(), kPrefix);
    EXPECT_TRUE(fs::exists(base / (foreign + "/Hex.tmp")));
    EXPECT_FALSE(fs::exists(base / reused));
    EXPECT_EQ(base.ReadFile("unrelated"), "kept");
}

// The hold ends with the process however it ends: a killed run's folder goes at the next clean-up.
TEST(RunFolder, TheFolderOfAKilledRunIsRemovedOnceItsProcessIsGone) {
    TestFolder base;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        platform::RunFolder folder = platform::RunFolder::Make(base.Path(), kPrefix);
        char byte = folder.Empty() ? 'n' : 'y';
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    const std::string name = kPrefix + std::to_string(child) + "-1";
    platform::RemoveFoldersOfEndedRuns(base.Path(), kPrefix);
    EXPECT_TRUE(fs::exists(base / name));
    kill(child, SIGKILL);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    platform::RemoveFoldersOfEndedRuns(base.Path(), kPrefix);
    EXPECT_FALSE(fs::exists(base / name));
    close(ready[0]);
    close(ready[1]);
}

TEST(RunFolder, IsMadeOnlyInAPrivateBaseAndRemovedWithItsFiles) {
    TestFolder base;
    fs::permissions(base.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_TRUE(platform::RunFolder::Make(base.Path(), kPrefix).Empty());
    fs::permissions(base.Path(), fs::perms::owner_all);
    platform::RunFolder folder = platform::RunFolder::Make(base.Path(), kPrefix);
    ASSERT_FALSE(folder.Empty());
    const std::string path = folder.Path();
    base.WriteFile(path.substr(base.Path().size()) + "Hex.tmp", "image");
    folder.Remove();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(folder.Empty());
}

}  // namespace
