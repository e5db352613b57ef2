#include <string>
#include <vector>

#include "app/HostChoice.h"
#include "app/InfoSwitches.h"
#include "app/ZELT_UpdateApp.h"
#include "platform/Application.h"

int main(int argc, char** argv) {
    platform::LoadLibrariesFromSystemOnly();
    // Help and version are answered before the window system starts or a port is listed.
    if (ShowRequestedInfo(std::vector<std::string>(argv + 1, argv + argc))) return 0;
    return platform::RunApplication(argc, argv, theApp, ChooseHost());
}
