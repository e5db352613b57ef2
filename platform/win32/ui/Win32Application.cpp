// Start-up on Windows: common controls, the rich edit library, the Win32 dialog backend.
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"
#include "platform/win32/ui/Win32DialogBackend.h"

#include <commctrl.h>
#include <shellapi.h>

namespace platform {

namespace {
// The arguments after the program name, split from the wide command line: a file named in a
// switch may hold any character.
std::vector<std::string> ProgramArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (words == nullptr) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(win32::Utf8(words[i]));
    LocalFree(words);
    return arguments;
}
}  // namespace

void LoadLibrariesFromSystemOnly() { win32::LoadLibrariesFromSystem32Only(); }

bool DisplayAvailable() { return true; }

int RunApplication(int /*argc*/, char** /*argv*/, CWinApp& app, HostKind /*host*/) {
    InitCommonControls();
    win32::LoadSystemLibrary(L"riched20.dll");
    win32::Win32DialogBackend backend;
    SetDialogBackend(&backend);
    int status = app.Run(ProgramArguments());
    SetDialogBackend(nullptr);
    return status;
}

}  // namespace platform
