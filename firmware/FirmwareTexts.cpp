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

std::string FirmwareOpenFailureText(const std::string& name) {
    return std::string("Unable to open the firmware hex file:     \n") + "     " + name + "     ";
}

std::string PageImageFailureText(const PageImageResult& result) {
    switch (result.status) {
        case PageImageStatus::Built: return "";
        case PageImageStatus::SourceOpenFailed: return "Unable to open the firmware file.";
        case PageImageStatus::ImageCreateFailed: return "Unable to create the temporary firmware file.";
        case PageImageStatus::ReadFailed: return "Unable to read the firmware file.";
        case PageImageStatus::WriteFailed: return "Unable to write the temporary firmware file.";
        case PageImageStatus::PageCountWrong: break;
    }
    return "Invalid binary output file: \n    Number of pages required = " + std::to_string(result.pagesRequired) +
           "\n    Number of pages written = " + std::to_string(result.pagesWritten);
}
