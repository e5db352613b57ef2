#pragma once
#include "platform/WinApp.h"

namespace platform {

// ZELT_UPDATE_HOST=terminal or =window decides; without it the terminal is used where there
// is no display.
bool WantTerminalHost();
// Runs the application with its window in this terminal; returns the run's exit status.
int RunInTerminal(int argc, char** argv, CWinApp& app);

}  // namespace platform
