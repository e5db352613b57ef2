#pragma once
#include "platform/WinApp.h"

namespace platform {

// Prepares the window system, picks the dialog backend and runs the application object.
// Returns the process's exit status.
int RunApplication(int argc, char** argv, CWinApp& app);

}  // namespace platform
