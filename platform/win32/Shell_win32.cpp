#include "platform/Shell.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

#include <shellapi.h>

namespace platform {

void OpenWithDesktop(const std::string& target) {
    ShellExecuteW(nullptr, L"open", win32::Wide(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace platform
