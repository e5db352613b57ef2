// The Linux port map over a fake device tree: numbers given on first sight and kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/SerialPorts.h"
#include "tests/serial/FakePortMap.h"

namespace {

using Names = std::vector<std::string>;

class PortMap : public ::testing::Test {
protected:
    Names Listed() {
        const std::optional<Names> names = platform::ReadInstalledSerialPortNames();
        EXPECT_TRUE(names.has_value());
        return names.value_or(Names{"unreadable"});
    }
    FakePortMap map;
};

TEST_F(PortMap, ANewDeviceGetsTheLowestFreeNumberAndKeepsIt) {
    const std::string pty = map.AddNode("pts-3");
    map.WriteMap("# my pseudo-terminal\nCOM1=" + pty + "\nCOM3=/nowhere/ttyUSB9");
    map.AddTty("ttyUSB0");
    const std::string byId = map.AddByIdLink("usb-FTDI_FT232R_A1B2-if00-port0", "ttyUSB0");

    EXPECT_EQ(Listed(), (Names{"COM1", "COM2"}));
    EXPECT_EQ(map.MapText(), "# my pseudo-terminal\nCOM1=" + pty + "\nCOM3=/nowhere/ttyUSB9\nCOM2=" + byId + "\n");
    EXPECT_EQ(platform::SerialDevicePath(2), byId);

    // A second adapter, without a by-id link, is recorded by its node.
    const std::string acm = map.AddTty("ttyACM0");
    EXPECT_EQ(Listed(), (Names{"COM1", "COM2", "COM4"}));
    EXPECT_EQ(platform::SerialDevicePath(4), acm);

    // Unplugged, the first one is not listed; plugged in again under another kernel name, it is COM2 again.
    map.RemoveTty("ttyUSB0");
    std::filesystem::remove(byId);
    EXPECT_EQ(Listed(), (Names{"COM1", "COM4"}));
    EXPECT_EQ(platform::SerialDevicePath(2), "");
    map.AddTty("ttyUSB1");
    map.AddByIdLink("usb-FTDI_FT232R_A1B2-if00-port0", "ttyUSB1");
    EXPECT_EQ(Listed(), (Names{"COM1", "COM2", "COM4"}));
    EXPECT_EQ(platform::SerialDevicePath(2), byId);
    EXPECT_EQ(map.MapText(), "# my pseudo-terminal\nCOM1=" + pty + "\nCOM3=/nowhere/ttyUSB9\nCOM2=" + byId +
                                 "\nCOM4=" + acm + "\n");
}

// Only a listing scans and writes the map; a lookup reads what the last listing found.
TEST_F(PortMap, LookupsReadTheLastListingAndWriteNothing) {
    const std::string usb = map.AddTty("ttyUSB0");
    EXPECT_EQ(Listed(), Names{"COM1"});
    const std::string acm = map.AddTty("ttyACM0");
    EXPECT_EQ(platform::SerialDevicePath(1), usb);
    EXPECT_EQ(platform::SerialDevicePath(2), "");
    EXPECT_EQ(map.MapText(), "COM1=" + usb + "\n");
    EXPECT_EQ(Listed(), (Names{"COM1", "COM2"}));
    EXPECT_EQ(platform::SerialDevicePath(2), acm);
}

TEST_F(PortMap, HandEntriesAreHonouredAsTheyStand) {
    const std::string usb = map.AddTty("ttyUSB0");
    map.AddByIdLink("usb-Prolific-if00", "ttyUSB0");
    map.WriteMap("com7 = " + usb + "\nCOM12=" + map.AddNode("pts-1") + "\nnot an entry\n");
    EXPECT_EQ(Listed(), (Names{"com7", "COM12"}));
    EXPECT_EQ(platform::SerialDevicePath(7), usb);
    EXPECT_EQ(map.MapText(), "com7 = " + usb + "\nCOM12=" + map.Places().devFolder + "pts-1\nnot an entry\n");
}

TEST_F(PortMap, OnlyTtysWithHardwareBehindThemAreTaken) {
    map.AddTty("tty0", false);
    map.AddTty("console", false);
    map.AddTty("ttyS0", true, "4");
    map.AddTty("ttyS1", true, "0");
    map.AddTty("ttyS2", false, "4");
    map.AddTty("ttyS3", true);
    map.AddTty("ttyUSB10");
    map.AddTty("ttyUSB2");
    EXPECT_EQ(Listed(), (Names{"COM1", "COM2", "COM3"}));
    const std::string dev = map.Places().devFolder;
    EXPECT_EQ(map.MapText(), "COM1=" + dev + "ttyS0\nCOM2=" + dev + "ttyUSB2\nCOM3=" + dev + "ttyUSB10\n");
}

TEST_F(PortMap, AMissingMapIsAnEmptyOneAndIsWrittenWhenADeviceAppears) {
    EXPECT_EQ(Listed(), Names{});
    EXPECT_FALSE(std::filesystem::exists(map.Places().mapFile));
    map.AddTty("ttyACM0");
    EXPECT_EQ(Listed(), Names{"COM1"});
    EXPECT_EQ(map.MapText(), "COM1=" + map.Places().devFolder + "ttyACM0\n");
}

TEST_F(PortMap, AMapThatCannotBeReadGivesNoListAndIsLeftAlone) {
    map.AddTty("ttyUSB0");
    std::filesystem::create_directories(map.Places().mapFile);
    EXPECT_FALSE(platform::ReadInstalledSerialPortNames().has_value());
    EXPECT_EQ(platform::SerialDevicePath(1), "");
    EXPECT_TRUE(std::filesystem::is_directory(map.Places().mapFile));
}

TEST_F(PortMap, NumbersRunOutAtOneHundred) {
    std::string text;
    for (int port = 1; port <= 100; ++port) text += "COM" + std::to_string(port) + "=/nowhere/" + std::to_string(port) + "\n";
    map.WriteMap(text);
    map.AddTty("ttyUSB0");
    EXPECT_EQ(Listed(), Names{});
    EXPECT_EQ(map.MapText(), text);
}

}  // namespace
