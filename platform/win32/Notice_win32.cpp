/*
 * Shows a text in a system message box without an owner window and returns once the user closes
 * it.
 */
#include "platform/Notice.h"

#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

namespace platform {

void ShowNotice(const std::string& caption, const std::string& text) {
    MessageBoxW(nullptr, win32::Wide(text).c_str(), win32::Wide(caption).c_str(),
                MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

}  // namespace platform
