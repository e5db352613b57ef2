// The firmware description file and the check of the firmware file it names.
#include <ctime>
#include <optional>
#include <string>

#include "firmware/FirmwareDate.h"
#include "firmware/FirmwarePackage.h"
#include "firmware/TextLineReader.h"
#include "platform/File.h"

namespace {

std::string DateTextOf(const platform::File& file) {
    std::tm local{};
    // A failed conversion is passed on as nullopt, because the zeroed tm would otherwise be
    // formatted as a real date, 1-0-1900.
    if (!file.ModificationTime(local)) return FirmwareDateText(std::nullopt);
    return FirmwareDateText(local);
}

}  // namespace

DescriptionStatus ReadFirmwareDescription(const std::string& path, FirmwareDescription& description) {
    platform::File file;
    if (!file.Open(path, platform::File::Mode::Read, kLargestPackageFile)) return DescriptionStatus::OpenFailed;
    // Cleared only once the file is open, so after OpenFailed the caller's earlier values still
    // stand.
    description = {};
    CTextLineReader lines(file);
    CTextLineReader::Result result = lines.ReadLine(description.firmwareVersion);
    // A file of one line, or none, leaves the name empty and still counts as Read, since End is
    // not Error. After ReadFailed the fields may hold part of a line.
    if (result == CTextLineReader::Result::Line) result = lines.ReadLine(description.firmwareFileName);
    file.Close();
    return result == CTextLineReader::Result::Error ? DescriptionStatus::ReadFailed : DescriptionStatus::Read;
}

FirmwareCheck CheckFirmwareFile(const std::string& path) {
    platform::File file;
    FirmwareCheck check;
    check.opened = file.Open(path, platform::File::Mode::Read, kLargestPackageFile);
    if (check.opened) {
        // The date comes from the open file, so it is read before Close.
        check.dateText = DateTextOf(file);
        file.Close();
    }
    return check;
}
