#include "platform/Notice.h"

#include "platform/win32/Win32.h"

namespace platform {

void ShowNotice(const std::string& caption, const std::string& text) {
    MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

}  // namespace platform
