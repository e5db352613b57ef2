// The folder of the run folders: the private runtime folder, else one folder of the user's that
// every copy shares; one that someone else made in its place is never used.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/File.h"
#include "platform/RunFolder.h"
#include "platform/TempFolder.h"
#include "platform/posix/TempFolder.h"
#include "tests/support/TestFolder.h"

namespace {

// The program hands its name in; the user's folder is named after it.
constexpr const char* kProgram = "ZELT_Update";

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "runtime");
        std::filesystem::create_directories(folder / "base");
        chmod((folder / "runtime").c_str(), 0700);
        chmod((folder / "base").c_str(), 01777);  // shared like /tmp
    }

    platform::TempFolderPlaces Places(unsigned user) const {
        return {folder / "runtime", {folder / "base"}, user, kProgram};
    }
    platform::TempFolderPlaces NoRuntime() const { return {"", {folder / "base"}, geteuid(), kProgram}; }
    std::string UserFolder() const { return folder / ("base/ZELT_Update-" + std::to_string(geteuid()) + "/"); }

    // The user's folder under the base, private, which the page image can be written to.
    void ExpectUserFolder(const std::string& chosen) const {
        EXPECT_EQ(chosen, UserFolder());
        EXPECT_TRUE(platform::IsPrivateFolder(chosen, geteuid()));
        EXPECT_FALSE(platform::TempFolderIsTaken(chosen));
        platform::File image;
        EXPECT_TRUE(image.Open(chosen + "Hex.tmp", platform::File::Mode::CreateReadWrite));
    }

    // Nothing of a run goes into a folder that is not the user's private one.
    static void ExpectRefused(const std::string& chosen) {
        EXPECT_TRUE(platform::TempFolderIsTaken(chosen)) << chosen;
        EXPECT_TRUE(platform::RunFolder::Make(chosen, "ZELT_Update-run-").Empty());
    }

    TestFolder folder;
};

TEST_F(TempFolder, APrivateRuntimeFolderIsUsed) {
    EXPECT_EQ(platform::ChooseTempFolder(Places(geteuid())), folder / "runtime/");
}

TEST_F(TempFolder, ARuntimeFolderOfAnotherOwnerIsNotUsed) {
    // The owner is faked through the user the folder must belong to: tests may run as root.
    const unsigned other = geteuid() + 1;
    EXPECT_EQ(platform::ChooseTempFolder(Places(other)), folder / ("base/ZELT_Update-" + std::to_string(other) + "/"));
}

// So that each copy sees the others' run folders: the /T check and the clean-up need them all.
TEST_F(TempFolder, WithoutARuntimeFolderEveryCopyUsesTheSameFolderOfTheUser) {
    const std::string first = platform::ChooseTempFolder(NoRuntime());
    ExpectUserFolder(first);
    EXPECT_EQ(platform::ChooseTempFolder(NoRuntime()), first);
    struct stat info{};
    ASSERT_EQ(lstat(UserFolder().substr(0, UserFolder().size() - 1).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST_F(TempFolder, ARuntimeFolderOpenToOthersOrALinkIsNotUsed) {
    chmod((folder / "runtime").c_str(), 0777);
    ExpectUserFolder(platform::ChooseTempFolder(Places(geteuid())));

    chmod((folder / "runtime").c_str(), 0700);
    std::filesystem::create_directory_symlink(folder / "runtime", folder / "link");
    ExpectUserFolder(platform::ChooseTempFolder({folder / "link", {folder / "base"}, geteuid(), kProgram}));
}

// Another user made the folder of the user's name first, to swap the image in it: the name is
// not passed over for another, and nothing is written into it.
TEST_F(TempFolder, AFolderOfTheUsersNameThatIsNotPrivateIsRefused) {
    const std::string planted = UserFolder().substr(0, UserFolder().size() - 1);
    std::filesystem::create_directories(planted);
    chmod(planted.c_str(), 0777);
    ExpectRefused(platform::ChooseTempFolder(NoRuntime()));
    EXPECT_EQ(platform::ChooseTempFolder(NoRuntime()), UserFolder());
    chmod(planted.c_str(), 0700);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
        ExpectRefused(platform::ChooseTempFolder(NoRuntime()));
    }
    std::filesystem::remove(planted);
    std::filesystem::create_directories(folder / "elsewhere");
    chmod((folder / "elsewhere").c_str(), 0700);
    std::filesystem::create_directory_symlink(folder / "elsewhere", planted);
    ExpectRefused(platform::ChooseTempFolder(NoRuntime()));
}

TEST_F(TempFolder, TheNextBaseIsTriedAndWithoutAnyTheImageCannotBeCreated) {
    folder.WriteFile("file", "");
    ExpectUserFolder(platform::ChooseTempFolder({"", {"", folder / "missing", folder / "base"}, geteuid(), kProgram}));

    const std::string none =
        platform::ChooseTempFolder({"", {folder / "missing", folder / "file"}, geteuid(), kProgram});
    EXPECT_EQ(none, platform::kNoTempFolder);
    platform::File image;
    EXPECT_FALSE(image.Open(none + "Hex.tmp", platform::File::Mode::CreateReadWrite));
}

}  // namespace
