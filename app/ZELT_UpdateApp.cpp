#include "app/ZELT_UpdateApp.h"

#include <memory>

#include "app/CommandLine.h"
#include "platform/Paths.h"
#include "resources/Strings.h"
#include "ui/ZELT_UpdateDlg.h"

CZELT_UpdateApp theApp;

bool CZELT_UpdateApp::InitInstance() {
    SetRegistryKey(kCompanyKey);
    // The folder of the running program file as the system records it, not as the
    // command line spells it: a blank in a folder name must not cut the path.
    const char separator = platform::PathSeparator();
    std::string programFolder = platform::FolderOfPath(platform::ProgramPath(), separator);
    std::string tempFolder = platform::TempFolder();

    CCommandLine commandLine(m_nCmdLinePort);
    ParseCommandLine(commandLine);

    auto dialog = std::make_unique<CZELT_UpdateDlg>();
    dialog->m_strProgramFolder = programFolder;
    dialog->m_strTempFolder = tempFolder;
    dialog->DoModal();
    return false;
}
