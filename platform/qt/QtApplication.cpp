#include <QApplication>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/qt/QtDialogBackend.h"
#include "platform/qt/QtPictures.h"
#include "platform/terminal/TerminalApplication.h"

namespace platform {

namespace {
// The program's one modal dialog is its only loop; ending a window must not quit anything.
int RunWithQtWindows(int argc, char** argv, CWinApp& app) {
    QApplication qtApplication(argc, argv);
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

int RunApplication(int argc, char** argv, CWinApp& app) {
    // Without a display (or when asked to) the same window runs in the terminal.
    if (WantTerminalHost()) return RunInTerminal(argc, argv, app);
    return RunWithQtWindows(argc, argv, app);
}

}  // namespace platform
