#include "platform/terminal/TerminalApplication.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal/TerminalHost.h"

namespace platform {

namespace {
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}
}  // namespace

bool WantTerminalHost() {
    const char* host = std::getenv("ZELT_UPDATE_HOST");
    if (host != nullptr && std::strcmp(host, "terminal") == 0) return true;
    if (host != nullptr && std::strcmp(host, "window") == 0) return false;
    return !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");
}

int RunInTerminal(int argc, char** argv, CWinApp& app) {
    TerminalOptions options;
    options.input = STDIN_FILENO;
    options.output = stdout;
    options.inputIsTerminal = isatty(STDIN_FILENO) == 1;
    options.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    options.interruptFd = InstallInterruptPipe();
    TerminalDialogBackend backend(options);
    SetDialogBackend(&backend);
    int status = app.Run(std::vector<std::string>(argv + 1, argv + argc));
    SetDialogBackend(nullptr);
    return status;
}

}  // namespace platform
