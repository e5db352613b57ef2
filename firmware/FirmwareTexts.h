#pragma once
// Texts of the firmware package, for the windows and the session that show its results.
#include <string>

#include "firmware/ChecksumFile.h"
#include "firmware/FirmwarePackage.h"

// The caption of the warnings about the firmware files: product name + " Update".
std::string FirmwareWarningCaption();
std::string DescriptionOpenFailureText(const std::string& path);
std::string DescriptionReadFailureText(const std::string& path);
// folder: the program's folder, where the file was looked for.
std::string FirmwareOpenFailureText(const std::string& name, const std::string& folder);

// The firmware version line; the port list's refresh writes the same text.
inline std::string FirmwareVersionLineText(const std::string& version) {
    return "Firmware version  =  " + version;
}

// The firmware file line: the name as read, then its date text (empty when it cannot be opened).
inline std::string FirmwareFileLineText(const std::string& name, const std::string& dateText) {
    return "Firmware file  =  " + name + dateText;
}

// The message of a page image that could not be built.
std::string PageImageFailureText(const PageImageResult& result);

// Why the package's files are refused at start; empty for a package that matches or has no
// checksum file. folder ends in its separator.
std::string PackageCheckFailureText(PackageCheck status, const std::string& folder, const std::string& firmwareName);
// The firmware read at Begin Update is not the one that the checksum file lists.
std::string FirmwareChangedText(const std::string& firmwareName);
