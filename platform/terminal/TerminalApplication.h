#pragma once
#include "platform/WinApp.h"

namespace platform {

// Runs the application with its window in this terminal; returns the run's exit status.
int RunInTerminal(int argc, char** argv, CWinApp& app);

}  // namespace platform
