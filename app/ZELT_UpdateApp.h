#pragma once
#include <cstdint>

#include "platform/WinApp.h"

class CZELT_UpdateApp : public platform::CWinApp {
public:
    bool InitInstance() override;

    // Port given on the command line, 1 to 100; 255 when none was given.
    std::uint8_t m_nCmdLinePort = 255;
};

extern CZELT_UpdateApp theApp;
