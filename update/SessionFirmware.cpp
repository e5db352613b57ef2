// The session's use of the firmware package: its results shown through the view.
#include "firmware/ChecksumFile.h"
#include "firmware/FirmwarePackage.h"
#include "firmware/FirmwareTexts.h"
#include "platform/RunFolder.h"
#include "platform/TempFolder.h"
#include "update/TransferTexts.h"
#include "update/UpdateSession.h"

bool CUpdateSession::CheckFirmwareFile() {
    const std::string& name = m_firmware.firmwareFileName;
    const FirmwareCheck check = ::CheckFirmwareFile(m_strProgramFolder + name);
    if (!check.opened) {
        ShowMessage(FirmwareOpenFailureText(name, m_strProgramFolder), FirmwareWarningCaption(), platform::MessageIcon::Warning);
        m_view->DisableUpdates();
    }
    ShowStatus(StatusLine::FirmwareFile, FirmwareFileLineText(name, check.dateText));
    return check.opened;
}

bool CUpdateSession::CheckPackage() {
    const std::string& firmwareFileName = m_firmware.firmwareFileName;
    const PackageCheckResult result = CheckPackageFiles(m_strProgramFolder, firmwareFileName);
    m_packageListed = result.status == PackageCheck::Matches;
    m_packageSha256 = result.firmwareSha256;
    if (result.status == PackageCheck::Matches || result.status == PackageCheck::NoChecksumFile) return true;
    ShowMessage(PackageCheckFailureText(result.status, m_strProgramFolder, firmwareFileName),
                FirmwareWarningCaption(), platform::MessageIcon::Warning);
    m_view->DisableUpdates();
    return false;
}

// Every copy of the user shares the folder; one that another user made first is never written to.
bool CUpdateSession::CheckTempFolder() {
    if (!platform::TempFolderIsTaken(m_strTempFolder)) return true;
    ShowMessage(TempFolderTakenText(m_strTempFolder), kErrorCaption, platform::MessageIcon::Warning);
    m_view->DisableUpdates();
    return false;
}

std::string CUpdateSession::RunFolderPrefix() const { return m_identity.programName + "-run-"; }

void CUpdateSession::RemoveFoldersOfEndedRuns() const {
    platform::RemoveFoldersOfEndedRuns(m_strTempFolder, RunFolderPrefix());
}

// Each run's image lies in a folder of its own: no other run, of this copy or another, can
// open, rewrite or delete it.
bool CUpdateSession::BuildPageImage(const std::string& firmwareName) {
    DeletePageImage();
    m_runFolder = platform::RunFolder::Make(m_strTempFolder, RunFolderPrefix());
    m_pageImagePath = m_runFolder.Path() + kPageImageName;
    PageImageResult result;
    if (m_runFolder.Empty()) result.status = PageImageStatus::ImageCreateFailed;
    else result = ::BuildPageImage(m_strProgramFolder + firmwareName, m_pageImagePath, m_nPageSize);
    m_recorder.NoteFirmwareRead(result.firmwareSize, result.sha256);
    if (result.status == PageImageStatus::Built) return true;
    // A count that does not add up is the program's own fault, not the files': its name heads the box.
    const std::string caption = result.status == PageImageStatus::PageCountWrong ? m_identity.appName
                                                                                 : kErrorCaption;
    ShowMessage(PageImageFailureText(result), caption, platform::MessageIcon::None);
    return false;
}

// The bytes just copied were hashed as they passed: a firmware swapped since start is caught here.
bool CUpdateSession::ImageMatchesPackage() {
    if (!m_packageListed || m_recorder.FirmwareSha256() == m_packageSha256) return true;
    m_recorder.NoteFirmwareCheck(kFirmwareMismatch);
    ShowMessage(FirmwareChangedText(m_firmware.firmwareFileName), kErrorCaption, platform::MessageIcon::Warning);
    return false;
}

void CUpdateSession::DeletePageImage() {
    if (m_runFolder.Empty()) return;
    ::DeletePageImage(m_pageImagePath);
    m_runFolder.Remove();
}
