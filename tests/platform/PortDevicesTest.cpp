// What a port says of itself on Windows, from the records that SetupAPI gives for the ports class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/PortDevices.h"

namespace {

using platform::PortDevice;

// The expected text is built from the name without its "(COM7)", the maker, the serial number and
// the vendor and product ids in lower case; a part that is not known is left out. An instance id
// such as 5&2A1B3C&0&2 yields no serial number, and a record for COM17 must not answer for port 7.
TEST(PortDevices, EachKindOfDeviceSaysWhatItIs) {
    struct Case {
        const char* what;
        PortDevice device;
        const char* description;
    } const cases[] = {
        {"FTDI adapter",
         {"COM7", "USB Serial Port (COM7)", "FTDI", "FTDIBUS\\COMPORT&VID_0403&PID_6001",
          "FTDIBUS\\VID_0403+PID_6001+A1B2C3D4A\\0000"},
         "USB Serial Port by FTDI, 0403:6001"},
        {"CDC device with a serial number",
         {"COM7", "Arduino Uno (COM7)", "Arduino LLC", "USB\\VID_2341&PID_0043&REV_0001",
          "USB\\VID_2341&PID_0043\\75735323"},
         "Arduino Uno by Arduino LLC, serial 75735323, 2341:0043"},
        {"serial number made up by the system",
         {"COM7", "USB-SERIAL CH340 (COM7)", "wch.cn", "USB\\VID_1A86&PID_7523&REV_0264",
          "USB\\VID_1A86&PID_7523\\5&2A1B3C&0&2"},
         "USB-SERIAL CH340 by wch.cn, 1a86:7523"},
        {"port named in other case", {"com7", "Port (COM7)", "", "", ""}, "Port"},
        {"board's port, ACPI",
         {"COM7", "Communications Port (COM7)", "(Standard port types)", "ACPI\\PNP0501", "ACPI\\PNP0501\\0"},
         "built-in serial port"},
        {"board's port, plug and play", {"COM7", "", "", "*PNP0501", ""}, "built-in serial port"},
        {"nothing known", {"COM7", "", "", "", ""}, ""},
        {"no such port", {"COM17", "USB Serial Port (COM17)", "FTDI", "", ""}, ""},
        {"broken ids", {"COM7", "", "", "USB\\VID_04&PID_", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A record for COM3 stands first in the list, so taking the first record instead of the
        // one for port 7 would fail every case.
        EXPECT_EQ(platform::DescribePortDevice({PortDevice{"COM3", "Other (COM3)", "X", "", ""}, c.device}, 7),
                  c.description);
    }
}

// The timer as the registry gives it for an FTDI port; only one above 2 ms is told, with its fix.
TEST(PortDevices, AnFtdiLatencyTimerAbove2MsIsToldWithItsFix) {
    const std::string ftdi = "FT232R USB UART by FTDI, serial A1B2C3D4, 0403:6001";
    const std::string note = "; latency timer 16 ms slows the update: set it to 1 ms in Device Manager, the port's "
                             "Port Settings, Advanced, Latency Timer";
    // The limit lies between 2 and 3: 3 ms brings the note with its own number in it, 2 and 1 do
    // not. A timer of -1 adds nothing either.
    const std::pair<int, std::string> cases[] = {
        {16, ftdi + note}, {3, ftdi + "; latency timer 3 ms slows the update: set it to 1 ms in Device Manager, the "
                                      "port's Port Settings, Advanced, Latency Timer"},
        {2, ftdi},         {1, ftdi},
        {-1, ftdi},
    };
    for (const auto& [timer, description] : cases) {
        // The timer is the last field of the record; the cases of the test above leave it out.
        PortDevice device{"COM7", "FT232R USB UART (COM7)", "FTDI", "USB\\VID_0403&PID_6001&REV_0600",
                          "USB\\VID_0403&PID_6001\\A1B2C3D4", timer};
        EXPECT_EQ(platform::DescribePortDevice({device}, 7), description) << timer;
    }
    // The vendor id 0403 is found after either bus name, in upper or lower case, and with
    // different product ids.
    EXPECT_TRUE(platform::IsFtdiDevice("FTDIBUS\\COMPORT&VID_0403&PID_6001"));
    EXPECT_TRUE(platform::IsFtdiDevice("usb\\vid_0403&pid_6015"));
    EXPECT_FALSE(platform::IsFtdiDevice("USB\\VID_1A86&PID_7523"));
    EXPECT_FALSE(platform::IsFtdiDevice("ACPI\\PNP0501"));
}

}  // namespace
