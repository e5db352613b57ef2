#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/qt/QtDialogBackend.h"
#include "platform/qt/QtInterrupts.h"
#include "platform/qt/QtPictures.h"
#include "platform/terminal/TerminalApplication.h"
#include "platform/terminal/TerminalHost.h"
#include "platform/terminal/TerminalText.h"

namespace platform {

namespace {
// The program's one modal dialog is its only loop; ending a window must not quit anything.
int RunWithQtWindows(int argc, char** argv, CWinApp& app) {
    // Signals are handled from the first moment, as in the terminal: one while the window is
    // made is taken up as soon as its loop runs.
    const int interrupts = InstallInterruptPipe();
    SetTerminalUtf8(LocaleIsUtf8());
    QApplication qtApplication(argc, argv);
    qt::WatchInterrupts(interrupts, qtApplication);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(qt::ApplicationIcon());
    qt::QtDialogBackend backend;
    SetDialogBackend(&backend);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int status = app.Run(arguments);
    SetDialogBackend(nullptr);
    return status;
}
}  // namespace

// Linux has no search of the program's own folder for shared libraries.
void LoadLibrariesFromSystemOnly() {}

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

int RunApplication(int argc, char** argv, CWinApp& app, HostKind host) {
    if (host == HostKind::Terminal) return RunInTerminal(argc, argv, app);
    return RunWithQtWindows(argc, argv, app);
}

}  // namespace platform
