// Start-up on Windows: common controls, the rich edit library, the Win32 dialog backend.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/win32/Win32.h"
#include "platform/win32/ui/Win32DialogBackend.h"

#include <commctrl.h>

namespace platform {

namespace {
// The arguments after the program name, as the C runtime split the command line.
std::vector<std::string> ProgramArguments() {
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
    return arguments;
}
}  // namespace

bool DisplayAvailable() { return true; }

int RunApplication(int /*argc*/, char** /*argv*/, CWinApp& app, HostKind /*host*/) {
    InitCommonControls();
    LoadLibraryA("RICHED20.DLL");
    win32::Win32DialogBackend backend;
    SetDialogBackend(&backend);
    int status = app.Run(ProgramArguments());
    SetDialogBackend(nullptr);
    return status;
}

}  // namespace platform
