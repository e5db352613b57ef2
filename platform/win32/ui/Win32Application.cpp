// Placeholder host until the Win32 window backend lands: the program starts and ends.
#include "platform/Application.h"

namespace platform {
int RunApplication(int argc, char** argv, CWinApp& app) {
    (void)app;
    (void)argc;
    (void)argv;
    return 0;
}
}  // namespace platform
