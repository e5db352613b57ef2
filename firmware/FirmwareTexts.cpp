/*
 * Composes the messages about the firmware package as plain strings and leaves showing them to the
 * caller. The failure texts that take a status switch over it and return an empty string where
 * there is nothing to report. The package check's messages share one layout: a sentence, the file
 * concerned on an indented line, then what to do and what follows from it.
 */
#include "firmware/FirmwareTexts.h"

#include "resources/Strings.h"

std::string FirmwareWarningCaption() { return std::string(kProductName) + " Update"; }

std::string DescriptionOpenFailureText(const std::string& path) {
    return std::string("Unable to open the firmware description file:     \n") + "     " + path +
           "     \n\n" + "Firmware update wil be disabled.";
}

// A description file that opens but cannot be read disables the update like one that does not open.
std::string DescriptionReadFailureText(const std::string& path) {
    return std::string("Unable to read the firmware description file:     \n") + "     " + path +
           "     \n\n" + "Firmware update will be disabled.";
}

// The documents' text, then the folder the file was looked for in: the name alone does not say
// where the program looks.
std::string FirmwareOpenFailureText(const std::string& name, const std::string& folder) {
    return std::string("Unable to open the firmware hex file:     \n") + "     " + name + "     " +
           "\n\nThe firmware file must lie beside the program, in the folder:\n" + folder;
}

std::string PageImageFailureText(const PageImageResult& result) {
    // PageCountWrong is the one status that leaves the switch, because its text needs the two
    // counts; a value outside the enumeration would get that text too.
    switch (result.status) {
        case PageImageStatus::Built: return "";
        case PageImageStatus::SourceOpenFailed: return "Unable to open the firmware file.";
        case PageImageStatus::ImageCreateFailed: return "Unable to create the temporary firmware file.";
        case PageImageStatus::ReadFailed: return "Unable to read the firmware file.";
        case PageImageStatus::WriteFailed: return "Unable to write the temporary firmware file.";
        case PageImageStatus::PageCountWrong: break;
    }
    // With pages of 256 bytes, a firmware of 1000 bytes requires (1000 + 255) / 256 = 4 pages; had
    // 3 been written, the lines would show 4 and 3.
    return "Invalid binary output file: \n    Number of pages required = " + std::to_string(result.pagesRequired) +
           "\n    Number of pages written = " + std::to_string(result.pagesWritten);
}

namespace {

// Ends in a blank line, so the next sentence can be appended directly.
std::string NamedFile(const std::string& head, const std::string& name) {
    return head + "     \n" + "     " + name + "     \n\n";
}

// Built during static initialization, so no initializer in another source file may call the
// functions that use these strings.
const std::string kCopyAgain = "The package should be copied again.";
const std::string kDisabled = "\n\nFirmware update will be disabled.";

}  // namespace

std::string PackageCheckFailureText(PackageCheck status, const std::string& folder, const std::string& firmwareName) {
    // The full path, used by the four cases about the checksum file itself; the cases about a
    // listed file show its bare name.
    const std::string sums = folder + kChecksumFileName;
    switch (status) {
        case PackageCheck::NoChecksumFile:
        case PackageCheck::Matches: return "";
        case PackageCheck::ChecksumFileNotAFile:
            return NamedFile("The package's checksum file is not a regular file:", sums) + kCopyAgain + kDisabled;
        case PackageCheck::ChecksumFileTooLarge:
            // The limit of 65536 bytes reads as 64 KiB. The division drops any remainder, so a
            // limit that is not a multiple of 1024 would be shown too low.
            return NamedFile("The package's checksum file is larger than " +
                                 std::to_string(kLargestChecksumFile / 1024) + " KiB:", sums) +
                   kCopyAgain + kDisabled;
        case PackageCheck::ChecksumFileUnreadable:
            return NamedFile("Unable to read the package's checksum file:", sums) + kCopyAgain + kDisabled;
        case PackageCheck::ChecksumFileMalformed:
            return NamedFile("The package's checksum file is not in the form of sha256sum:", sums) + kCopyAgain +
                   kDisabled;
        case PackageCheck::DescriptionNotListed:
            return NamedFile("The package's checksum file does not list the firmware description file:",
                             kDescriptionFileName) + kCopyAgain + kDisabled;
        case PackageCheck::FirmwareNotListed:
            return NamedFile("The package's checksum file does not list the firmware file:", firmwareName) +
                   kCopyAgain + kDisabled;
        case PackageCheck::DescriptionDiffers:
            return NamedFile("The firmware description file does not match the package's checksum file:",
                             kDescriptionFileName) + kCopyAgain + kDisabled;
        case PackageCheck::FirmwareDiffers:
            return NamedFile("The firmware file does not match the package's checksum file:", firmwareName) +
                   kCopyAgain + kDisabled;
    }
    // Every enumerator returns above. One added without a case would end here, with the same empty
    // text as a match.
    return "";
}

std::string FirmwareChangedText(const std::string& firmwareName) {
    // The same sentence as for FirmwareDiffers, but without the line saying that the update will
    // be disabled.
    return NamedFile("The firmware file does not match the package's checksum file:", firmwareName) + kCopyAgain;
}
