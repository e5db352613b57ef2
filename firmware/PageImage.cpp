// The page image: the firmware file cut into pages, the last one filled up with 0xFF.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "firmware/FirmwarePackage.h"
#include "platform/File.h"
#include "platform/Sha256.h"

namespace {

enum class CopyOutcome { Copied, ReadFailed, WriteFailed };

// Copies the source into the image one page at a time; only one page is ever held in memory.
// The buffer is filled with 0xFF before every read, so a short last page never carries bytes
// of the page before it. The firmware is hashed here, as it passes, so it is read only once.
CopyOutcome CopyPages(platform::File& source, platform::File& image, std::size_t pageSize,
                      std::int64_t& pagesWritten, platform::Sha256& hash) {
    if (!source.Seek(0)) return CopyOutcome::ReadFailed;
    if (!image.Seek(0)) return CopyOutcome::WriteFailed;
    std::vector<unsigned char> page(pageSize);
    for (;;) {
        std::fill(page.begin(), page.end(), 0xFF);
        std::int64_t got = source.Read(page.data(), pageSize);
        if (got < 0) return CopyOutcome::ReadFailed;
        if (got == 0) return CopyOutcome::Copied;
        hash.Update(page.data(), static_cast<std::size_t>(got));
        if (!image.Write(page.data(), pageSize)) return CopyOutcome::WriteFailed;
        ++pagesWritten;
        if (static_cast<std::size_t>(got) < pageSize) return CopyOutcome::Copied;
    }
}

}  // namespace

PageImageResult BuildPageImage(const std::string& firmwarePath, const std::string& imagePath, int pageSize) {
    PageImageResult result;
    platform::File source;
    if (!source.Open(firmwarePath, platform::File::Mode::Read, kLargestPackageFile)) {
        DeletePageImage(imagePath);
        result.status = PageImageStatus::SourceOpenFailed;
        return result;
    }
    platform::File image;
    if (!image.Open(imagePath, platform::File::Mode::CreateReadWrite)) {
        result.status = PageImageStatus::ImageCreateFailed;
        return result;
    }
    result.firmwareSize = source.Length();
    result.pagesRequired = (result.firmwareSize + pageSize - 1) / pageSize;
    platform::Sha256 hash;
    CopyOutcome outcome = CopyPages(source, image, static_cast<std::size_t>(pageSize), result.pagesWritten, hash);
    if (outcome == CopyOutcome::Copied) result.sha256 = hash.HexDigest();
    if (outcome == CopyOutcome::ReadFailed) result.status = PageImageStatus::ReadFailed;
    else if (outcome == CopyOutcome::WriteFailed) result.status = PageImageStatus::WriteFailed;
    else if (result.pagesWritten != result.pagesRequired) result.status = PageImageStatus::PageCountWrong;
    return result;
}

void DeletePageImage(const std::string& imagePath) { platform::DeleteFileIfExists(imagePath); }
