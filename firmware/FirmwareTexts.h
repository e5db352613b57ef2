#pragma once
// Texts of the firmware package that more than one part of the window writes.
#include <string>

// The firmware version line; the port list's refresh writes the same text.
inline std::string FirmwareVersionLineText(const std::string& version) {
    return "Firmware version  =  " + version;
}

// The firmware file line: the name as read, then its date text (empty when it cannot be opened).
inline std::string FirmwareFileLineText(const std::string& name, const std::string& dateText) {
    return "Firmware file  =  " + name + dateText;
}
