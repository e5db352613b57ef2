#pragma once
#include <cstdint>

#include "platform/WinApp.h"
#include "ui/ZELT_UpdateDlg.h"
#include "update/ProgramIdentity.h"

class CZELT_UpdateApp : public platform::CWinApp {
public:
    bool InitInstance() override;
    // What the update session is told of the program it runs in.
    ProgramIdentity Identity() const;

    // Port given on the command line, 1 to 100; kNoCommandLinePort when none was given.
    std::uint8_t m_nCmdLinePort = kNoCommandLinePort;
};

extern CZELT_UpdateApp theApp;
