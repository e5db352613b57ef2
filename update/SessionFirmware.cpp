// The session's use of the firmware package: its results shown through the view.
#include "firmware/FirmwarePackage.h"
#include "firmware/FirmwareTexts.h"
#include "update/TransferTexts.h"
#include "update/UpdateSession.h"

bool CUpdateSession::CheckFirmwareFile() {
    const std::string& name = m_firmware.firmwareFileName;
    const FirmwareCheck check = ::CheckFirmwareFile(m_strProgramFolder + name);
    if (!check.opened) {
        ShowMessage(FirmwareOpenFailureText(name), FirmwareWarningCaption(), platform::MessageIcon::Warning);
        m_view->DisableUpdates();
    }
    ShowStatus(StatusLine::FirmwareFile, FirmwareFileLineText(name, check.dateText));
    return check.opened;
}

std::string CUpdateSession::PageImagePath() const { return m_strTempFolder + kPageImageName; }

bool CUpdateSession::BuildPageImage(const std::string& firmwareName) {
    const PageImageResult result = ::BuildPageImage(m_strProgramFolder + firmwareName, PageImagePath(), m_nPageSize);
    m_record.firmwareSize = result.firmwareSize;
    m_record.firmwareSha256 = result.sha256;
    if (result.status == PageImageStatus::Built) return true;
    // A count that does not add up is the program's own fault, not the files': its name heads the box.
    const std::string caption = result.status == PageImageStatus::PageCountWrong ? m_identity.appName
                                                                                 : kErrorCaption;
    ShowMessage(PageImageFailureText(result), caption, platform::MessageIcon::None);
    return false;
}

void CUpdateSession::DeletePageImage() { ::DeletePageImage(PageImagePath()); }
