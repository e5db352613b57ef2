#include <QApplication>

#include "platform/Application.h"

namespace platform {
int RunApplication(int argc, char** argv, CWinApp& app) {
    QApplication qapp(argc, argv);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return app.Run(arguments);
}
}  // namespace platform
