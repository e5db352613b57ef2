// The firmware description and the first check of the firmware file, shown at start-up.
#include "firmware/FirmwarePackage.h"
#include "firmware/FirmwareTexts.h"
#include "resources/Resource.h"
#include "ui/ZELT_UpdateDlg.h"

namespace {

// Returns false when the file cannot be opened or read, after telling the user.
bool ShowDescription(CZELT_UpdateDlg& dialog, const std::string& path, FirmwareDescription& description) {
    const DescriptionStatus status = ReadFirmwareDescription(path, description);
    if (status == DescriptionStatus::Read) return true;
    const std::string text =
        status == DescriptionStatus::OpenFailed ? DescriptionOpenFailureText(path) : DescriptionReadFailureText(path);
    dialog.MessageBox(text, FirmwareWarningCaption(), platform::MessageIcon::Warning);
    return false;
}

}  // namespace

// The session checks the firmware file, so the check at start-up and at Begin are one.
void CZELT_UpdateDlg::LoadFirmwareDescription() {
    FirmwareDescription description = m_session.Firmware();
    bool usable = ShowDescription(*this, m_session.ProgramFolder() + kDescriptionFileName, description);
    m_session.UseFirmware(description);
    // An empty path names nothing to check; a folder alone fails the check like a missing file.
    if (usable) usable = !(m_session.ProgramFolder() + description.firmwareFileName).empty();
    if (usable) usable = m_session.CheckFirmwareFile();
    if (usable) usable = m_session.CheckPackage();
    if (!usable) m_session.UseFirmware(FirmwareDescription{});
    SetDlgItemText(IDC_FIRMWARE_VERSION_LINE, FirmwareVersionLineText(FirmwareVersion()));
    SetDlgItemText(IDC_BOOT_LOADER_LINE, "");
    SetDlgItemText(IDC_PROGRESS_LINE, "");
    SetDlgItemText(IDC_RESULT_LINE, "");
    if (!usable) EnableDlgItem(IDC_BEGIN_UPDATE, false);
    // Only a package that could be sent is worth the word about where its image would go.
    if (usable) m_session.CheckTempFolder();
}
