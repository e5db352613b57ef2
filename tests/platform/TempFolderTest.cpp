// The page image's folder: only a folder that no one else can reach, else one made fresh.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/File.h"
#include "platform/posix/TempFolder.h"
#include "tests/support/TestFolder.h"

namespace {

// The program hands its name in; a fresh folder is named after it.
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

    // A fresh folder of this process under the base, which the page image can be written to.
    void ExpectFreshFolder(const std::string& chosen) const {
        EXPECT_TRUE(chosen.starts_with(folder / "base/ZELT_Update-")) << chosen;
        EXPECT_TRUE(platform::IsPrivateFolder(chosen, geteuid()));
        platform::File image;
        EXPECT_TRUE(image.Open(chosen + "Hex.tmp", platform::File::Mode::CreateReadWrite));
    }

    TestFolder folder;
};

TEST_F(TempFolder, APrivateRuntimeFolderIsUsed) {
    EXPECT_EQ(platform::ChooseTempFolder(Places(geteuid())), folder / "runtime/");
}

TEST_F(TempFolder, ARuntimeFolderOfAnotherOwnerIsNotUsed) {
    // The owner is faked through the user the folder must belong to: tests may run as root.
    const std::string chosen = platform::ChooseTempFolder(Places(geteuid() + 1));
    EXPECT_NE(chosen, folder / "runtime/");
    ExpectFreshFolder(chosen);
}

TEST_F(TempFolder, ARuntimeFolderOpenToOthersOrALinkIsNotUsed) {
    chmod((folder / "runtime").c_str(), 0777);
    ExpectFreshFolder(platform::ChooseTempFolder(Places(geteuid())));

    chmod((folder / "runtime").c_str(), 0700);
    std::filesystem::create_directory_symlink(folder / "runtime", folder / "link");
    ExpectFreshFolder(platform::ChooseTempFolder({folder / "link", {folder / "base"}, geteuid(), kProgram}));
}

// Another user made the folder of the old fixed name open to all, to swap the image in it.
TEST_F(TempFolder, AFolderPlantedUnderTheOldFixedNameIsNeverUsed) {
    const std::string planted = folder / ("base/ZELT_Update-" + std::to_string(geteuid()));
    std::filesystem::create_directories(planted);
    chmod(planted.c_str(), 0777);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
    }
    const std::string chosen = platform::ChooseTempFolder({"", {folder / "base"}, geteuid(), kProgram});
    EXPECT_NE(chosen, planted + "/");
    ExpectFreshFolder(chosen);
    EXPECT_NE(platform::ChooseTempFolder({"", {folder / "base"}, geteuid(), kProgram}), chosen);
}

TEST_F(TempFolder, TheNextBaseIsTriedAndWithoutAnyTheImageCannotBeCreated) {
    folder.WriteFile("file", "");
    ExpectFreshFolder(platform::ChooseTempFolder({"", {"", folder / "missing", folder / "base"}, geteuid(), kProgram}));

    const std::string none =
        platform::ChooseTempFolder({"", {folder / "missing", folder / "file"}, geteuid(), kProgram});
    EXPECT_EQ(none, platform::kNoTempFolder);
    platform::File image;
    EXPECT_FALSE(image.Open(none + "Hex.tmp", platform::File::Mode::CreateReadWrite));
}

}  // namespace
