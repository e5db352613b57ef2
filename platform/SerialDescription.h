#pragma once
// What stands behind a serial port, in the few words that tell one adapter from another.
#include <string>

namespace platform {

constexpr const char* kBuiltInSerialPort = "built-in serial port";

// What a USB adapter says of itself; any part may be missing.
struct UsbAdapterFacts {
    std::string product;    // FT232R USB UART
    std::string maker;      // FTDI
    std::string serial;     // A1B2C3D4
    std::string vendorId;   // 4 hex digits, 0403
    std::string productId;  // 4 hex digits, 6001
};

// "FT232R USB UART by FTDI, serial A1B2C3D4, 0403:6001", the parts that are known; empty when
// none is. Control characters are dropped and blanks trimmed.
std::string DescribeUsbAdapter(const UsbAdapterFacts& facts);

}  // namespace platform
