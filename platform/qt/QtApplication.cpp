#include <QApplication>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/qt/QtDialogBackend.h"

namespace platform {

namespace {
// The program's one modal dialog is its only loop; ending a window must not quit anything.
int RunWithQtWindows(int argc, char** argv, CWinApp& app) {
    QApplication qtApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    qt::QtDialogBackend backend;
    SetDialogBackend(&backend);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int status = app.Run(arguments);
    SetDialogBackend(nullptr);
    return status;
}
}  // namespace

int RunApplication(int argc, char** argv, CWinApp& app) {
    // The face of the program is chosen here: the windows for now; a terminal host for
    // machines without a display joins this choice when it exists.
    return RunWithQtWindows(argc, argv, app);
}

}  // namespace platform
