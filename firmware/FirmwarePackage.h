#pragma once
// The firmware package: the description file, the check of the firmware file and the page
// image. Each operation returns what it found; the caller shows it.
#include <cstdint>
#include <string>

constexpr const char* kDescriptionFileName = "Veltaro_TQ91_OBQ_ZQT.txt";
constexpr const char* kPageImageName = "Hex.tmp";
// Firmware is sent in pages with 4-byte offsets: a longer file would wrap them. The package's
// other files are read under the same bound.
constexpr std::int64_t kLargestPackageFile = std::int64_t{1} << 32;

// Line 1 of the description is the version, line 2 the firmware file's name.
struct FirmwareDescription {
    std::string firmwareVersion;
    std::string firmwareFileName;  // empty: no update can start
};

enum class DescriptionStatus { Read, OpenFailed, ReadFailed };

// Reads the two lines of the description file at path; later lines are not read.
DescriptionStatus ReadFirmwareDescription(const std::string& path, FirmwareDescription& description);

struct FirmwareCheck {
    bool opened = false;
    std::string dateText;  // the file's date as the file line shows it; empty when not opened
};

// Opens the firmware file and reads its date.
FirmwareCheck CheckFirmwareFile(const std::string& path);

enum class PageImageStatus { Built, SourceOpenFailed, ImageCreateFailed, ReadFailed, WriteFailed, PageCountWrong };

struct PageImageResult {
    PageImageStatus status = PageImageStatus::Built;
    std::int64_t pagesRequired = 0;
    std::int64_t pagesWritten = 0;
    std::int64_t firmwareSize = -1;  // -1 when the source did not open
    std::string sha256;              // of the firmware file, once it was read to its end
};

// Cuts the firmware into pages of pageSize bytes, the last one filled with 0xFF.
PageImageResult BuildPageImage(const std::string& firmwarePath, const std::string& imagePath, int pageSize);
// Whatever goes wrong here is of no interest: a left-over image is overwritten by the next build.
void DeletePageImage(const std::string& imagePath);
