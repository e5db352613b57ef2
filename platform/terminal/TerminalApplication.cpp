/*
 * Gathers the standard streams, the interrupt pipe and the locale into a terminal backend, then
 * runs the application on it.
 */
#include "platform/terminal/TerminalApplication.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/terminal/TerminalHost.h"
#include "platform/terminal/TerminalText.h"

namespace platform {

int RunInTerminal(int argc, char** argv, CWinApp& app) {
    TerminalOptions options;
    options.input = STDIN_FILENO;
    options.output = stdout;
    options.inputIsTerminal = isatty(STDIN_FILENO) == 1;
    options.outputIsTerminal = isatty(STDOUT_FILENO) == 1;
    options.interruptFd = InstallInterruptPipe();
    SetTerminalUtf8(LocaleIsUtf8());
    TerminalDialogBackend backend(options);
    SetDialogBackend(&backend);
    int status = app.Run(std::vector<std::string>(argv + 1, argv + argc));
    // The backend lives in this stack frame, so it is unregistered before the return; the
    // registered pointer would dangle otherwise.
    SetDialogBackend(nullptr);
    return status;
}

}  // namespace platform
