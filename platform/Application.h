#pragma once
#include "platform/WinApp.h"

namespace platform {

// Called first in main, before anything loads a library or shows a window. On Windows every
// later library load searches System32 only; elsewhere it does nothing.
void LoadLibrariesFromSystemOnly();

// Prepares the window system, picks the dialog backend and runs the application object.
// Returns the process's exit status.
int RunApplication(int argc, char** argv, CWinApp& app);

}  // namespace platform
