#include "app/ZELT_UpdateApp.h"

#include "app/CommandLine.h"
#include "app/ExitStatus.h"
#include "app/TerminalUpdateRun.h"
#include "platform/Paths.h"
#include "platform/SerialPorts.h"
#include "platform/TempFolder.h"
#include "resources/Strings.h"
#include "ui/ZELT_UpdateDlg.h"
#include "update/UpdateSession.h"

CZELT_UpdateApp theApp;

ProgramIdentity CZELT_UpdateApp::Identity() const {
    return ProgramIdentity{kCompanyKey, kProgramName, kProgramVersion, AppName()};
}

bool CZELT_UpdateApp::InitInstance() {
    SetRegistryKey(kCompanyKey);
    platform::PlaceSerialPortList(kCompanyKey);
    // The folder of the running program file as the system records it, not as the
    // command line spells it: a blank in a folder name must not cut the path.
    const char separator = platform::PathSeparator();
    std::string programFolder = platform::FolderOfPath(platform::ProgramPath(), separator);
    std::string tempFolder = platform::TempFolder(kProgramName);

    std::string tracePath;
    CCommandLine commandLine(m_nCmdLinePort, tracePath);
    ParseCommandLine(commandLine);

    CUpdateSession session(Profile(), Identity());
    session.SetFolders(programFolder, tempFolder);
    // A copy that was killed could not remove its run's folder: the next start does.
    session.RemoveFoldersOfEndedRuns();
    session.SetTracePath(tracePath);
    CZELT_UpdateDlg dialog(session, m_nCmdLinePort);
    TerminalUpdateRun terminalRun(dialog, session, m_nCmdLinePort, Arguments());
    platform::SetTerminalRun(&terminalRun);
    dialog.DoModal();
    platform::SetTerminalRun(nullptr);
    // Only a terminal run says how it went; a window's user has seen it.
    if (terminalRun.Started()) SetExitStatus(ExitStatusOf(terminalRun.Outcome()));
    return false;
}
