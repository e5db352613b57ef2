/*
 * Exercises integer settings read and written through theApp, against real files below
 * XDG_CONFIG_HOME. Each test points that variable at a folder of its own before its first read or
 * write, so the tests share theApp but not the stored values. They then compare the calls' results
 * with the contents or the kind of file found on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ZELT_UpdateApp.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(Settings, ComPortDefaultsToMinusOneAndRoundTrips) {
    TestFolder config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    EXPECT_EQ(theApp.GetProfileInt("Settings", "ComPort", -1), -1);
    ASSERT_TRUE(theApp.WriteProfileInt("Settings", "ComPort", 7));
    EXPECT_EQ(theApp.GetProfileInt("Settings", "ComPort", -1), 7);
    // Nothing in this test made the subfolder, so the first write has to create it along with the
    // file.
    EXPECT_EQ(ReadWholeFile(config / "Quendrel Systems/ZELT_Update.conf"), "[Settings]\nComPort=7\n");
    ASSERT_TRUE(theApp.WriteProfileInt("Settings", "ComPort", 12));
    EXPECT_EQ(theApp.GetProfileInt("Settings", "ComPort", -1), 12);
}

TEST(Settings, KeepsOtherSectionsAndEntriesOfAHandEditedFile) {
    TestFolder config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    std::string folder = config / "Quendrel Systems";
    // The quotes are needed because the folder's name contains a space.
    ASSERT_EQ(system(("mkdir -p '" + folder + "'").c_str()), 0);
    config.WriteFile("Quendrel Systems/ZELT_Update.conf", "[Other]\nComPort=3\n\n[Settings]\nNote=1\n");
    // The 3 stands under [Other], so a lookup that ignored sections would return it instead of the
    // default.
    EXPECT_EQ(theApp.GetProfileInt("Settings", "ComPort", -1), -1);
    ASSERT_TRUE(theApp.WriteProfileInt("Settings", "ComPort", 4));
    // The new entry goes to the end of its own section, and the lines already there keep their
    // order and text.
    EXPECT_EQ(config.ReadFile("Quendrel Systems/ZELT_Update.conf"),
              "[Other]\nComPort=3\n\n[Settings]\nNote=1\nComPort=4\n");
    EXPECT_EQ(theApp.GetProfileInt("Other", "ComPort", -1), 3);
}

TEST(Settings, ASettingsFileThatCannotBeReplacedLeavesNoTemporaryFile) {
    TestFolder config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    // A folder under the settings file's own name blocks the replacement even for root, whom
    // permission bits would not stop.
    std::filesystem::create_directories(config / "Quendrel Systems/ZELT_Update.conf");
    EXPECT_FALSE(theApp.WriteProfileInt("Settings", "ComPort", 7));
    EXPECT_FALSE(std::filesystem::exists(config / "Quendrel Systems/ZELT_Update.conf.new"));
}

// Settings that are a FIFO are neither read (that would hang the start) nor replaced by a file.
TEST(Settings, ASettingsFileThatIsAFifoIsLeftAlone) {
    TestFolder config;
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    std::filesystem::create_directories(config / "Quendrel Systems");
    ASSERT_EQ(mkfifo((config / "Quendrel Systems/ZELT_Update.conf").c_str(), 0600), 0);
    EXPECT_EQ(theApp.GetProfileInt("Settings", "ComPort", -1), -1);
    EXPECT_FALSE(theApp.WriteProfileInt("Settings", "ComPort", 7));
    // A rename can replace a FIFO, so the file's kind is checked as well as the failed write.
    EXPECT_TRUE(std::filesystem::is_fifo(config / "Quendrel Systems/ZELT_Update.conf"));
}

}  // namespace
