// The page image: the firmware file cut into pages, the last one filled up with 0xFF.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/WinApp.h"
#include "ui/ZELT_UpdateDlg.h"

namespace {

constexpr const char* kErrorCaption = "Firmware Update Error";

enum class CopyOutcome { Copied, ReadFailed, WriteFailed };

// Copies the source into the image one page at a time; only one page is ever held in memory.
// The buffer is filled with 0xFF before every read, so a short last page never carries bytes
// of the page before it.
CopyOutcome CopyPages(platform::File& source, platform::File& image, std::size_t pageSize,
                      std::int64_t& pagesWritten) {
    if (!source.Seek(0)) return CopyOutcome::ReadFailed;
    if (!image.Seek(0)) return CopyOutcome::WriteFailed;
    std::vector<unsigned char> page(pageSize);
    for (;;) {
        std::fill(page.begin(), page.end(), 0xFF);
        std::int64_t got = source.Read(page.data(), pageSize);
        if (got < 0) return CopyOutcome::ReadFailed;
        if (got == 0) return CopyOutcome::Copied;
        if (!image.Write(page.data(), pageSize)) return CopyOutcome::WriteFailed;
        ++pagesWritten;
        if (static_cast<std::size_t>(got) < pageSize) return CopyOutcome::Copied;
    }
}

std::string CopyFailureText(CopyOutcome outcome) {
    if (outcome == CopyOutcome::ReadFailed) return "Unable to read the firmware file.";
    return "Unable to write the temporary firmware file.";
}

std::string PageCountFailureText(std::int64_t required, std::int64_t written) {
    return "Invalid binary output file: \n    Number of pages required = " + std::to_string(required) +
           "\n    Number of pages written = " + std::to_string(written);
}

}  // namespace

std::string CZELT_UpdateDlg::PageImagePath() const { return m_strTempFolder + "Hex.tmp"; }

bool CZELT_UpdateDlg::BuildPageImage(const std::string& firmwareName) {
    platform::File source;
    if (!source.Open(m_strProgramFolder + firmwareName, platform::File::Mode::Read)) {
        DeletePageImage();
        MessageBox("Unable to open the firmware file.", kErrorCaption, platform::MessageIcon::None);
        return false;
    }
    platform::File image;
    if (!image.Open(PageImagePath(), platform::File::Mode::CreateReadWrite)) {
        source.Close();
        MessageBox("Unable to create the temporary firmware file.", kErrorCaption, platform::MessageIcon::None);
        return false;
    }
    const auto pageSize = static_cast<std::size_t>(m_nPageSize);
    const std::int64_t pagesRequired = (source.Length() + m_nPageSize - 1) / m_nPageSize;
    std::int64_t pagesWritten = 0;
    CopyOutcome outcome = CopyPages(source, image, pageSize, pagesWritten);
    source.Close();
    image.Close();
    if (outcome != CopyOutcome::Copied) {
        MessageBox(CopyFailureText(outcome), kErrorCaption, platform::MessageIcon::None);
        return false;
    }
    if (pagesWritten != pagesRequired) {
        MessageBox(PageCountFailureText(pagesRequired, pagesWritten), platform::AfxGetApp()->AppName(),
                   platform::MessageIcon::None);
        return false;
    }
    return true;
}

// Whatever goes wrong here is of no interest: a left-over image is overwritten by the next build.
void CZELT_UpdateDlg::DeletePageImage() { platform::DeleteFileIfExists(PageImagePath()); }
