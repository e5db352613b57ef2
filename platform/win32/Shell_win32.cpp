#include "platform/Shell.h"
#include "platform/win32/Win32.h"

#include <shellapi.h>

namespace platform {

void OpenWithDesktop(const std::string& target) {
    ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace platform
