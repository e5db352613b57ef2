#pragma once
#include "platform/WinApp.h"

namespace platform {

// Called first in main, before anything loads a library or shows a window. On Windows every
// later library load searches System32 only; elsewhere it does nothing.
void LoadLibrariesFromSystemOnly();

// Where the application's windows are shown.
enum class HostKind { Window, Terminal };

// Whether there is a display to show a window on.
bool DisplayAvailable();
// Prepares the window system, picks the dialog backend for the host and runs the application
// object. Returns the process's exit status. Windows shows every dialog as a window.
int RunApplication(int argc, char** argv, CWinApp& app, HostKind host);

}  // namespace platform
