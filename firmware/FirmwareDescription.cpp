// The firmware description file and the check of the firmware file it names.
#include <ctime>
#include <optional>
#include <string>

#include "firmware/FirmwareDate.h"
#include "firmware/FirmwareTexts.h"
#include "firmware/TextLineReader.h"
#include "platform/File.h"
#include "resources/Resource.h"
#include "resources/Strings.h"
#include "ui/ZELT_UpdateDlg.h"

namespace {

constexpr const char* kDescriptionFileName = "Veltaro_TQ91_OBQ_ZQT.txt";

std::string WarningCaption() { return std::string(kProductName) + " Update"; }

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

std::string DateTextOf(const platform::File& file) {
    std::tm local{};
    if (!file.ModificationTime(local)) return FirmwareDateText(std::nullopt);
    return FirmwareDateText(local);
}

// Line 1 is the version, line 2 the firmware file's name; later lines are not read.
// Returns false when the file cannot be opened or read, after telling the user.
bool ReadDescriptionFile(CZELT_UpdateDlg& dialog, const std::string& path) {
    platform::File file;
    if (!file.Open(path, platform::File::Mode::Read)) {
        dialog.MessageBox(DescriptionOpenFailureText(path), WarningCaption(), platform::MessageIcon::Warning);
        return false;
    }
    dialog.firmwareVersion.clear();
    dialog.firmwareFileName.clear();
    CTextLineReader lines(file);
    CTextLineReader::Result result = lines.ReadLine(dialog.firmwareVersion);
    if (result == CTextLineReader::Result::Line) result = lines.ReadLine(dialog.firmwareFileName);
    file.Close();
    if (result != CTextLineReader::Result::Error) return true;
    dialog.MessageBox(DescriptionReadFailureText(path), WarningCaption(), platform::MessageIcon::Warning);
    return false;
}

}  // namespace

void CZELT_UpdateDlg::LoadFirmwareDescription() {
    m_strWaitText.clear();
    std::string firmwarePath;
    if (ReadDescriptionFile(*this, m_strProgramFolder + kDescriptionFileName))
        firmwarePath = m_strProgramFolder + firmwareFileName;
    if (!firmwarePath.empty() && !CheckFirmwareFile()) firmwarePath.clear();
    if (firmwarePath.empty()) {
        firmwareVersion.clear();
        firmwareFileName.clear();
    }
    SetDlgItemText(IDC_FIRMWARE_VERSION_LINE, FirmwareVersionLineText(firmwareVersion));
    SetDlgItemText(IDC_BOOT_LOADER_LINE, "");
    SetDlgItemText(IDC_PROGRESS_LINE, "");
    SetDlgItemText(IDC_RESULT_LINE, "");
    if (firmwarePath.empty()) EnableDlgItem(IDC_BEGIN_UPDATE, false);
}

bool CZELT_UpdateDlg::CheckFirmwareFile() {
    platform::File file;
    bool opened = file.Open(m_strProgramFolder + firmwareFileName, platform::File::Mode::Read);
    std::string dateText;
    if (opened) {
        dateText = DateTextOf(file);
        file.Close();
    } else {
        MessageBox(FirmwareOpenFailureText(firmwareFileName), WarningCaption(), platform::MessageIcon::Warning);
        EnableDlgItem(IDC_BEGIN_UPDATE, false);
    }
    SetDlgItemText(IDC_FIRMWARE_FILE_LINE, FirmwareFileLineText(firmwareFileName, dateText));
    return opened;
}
