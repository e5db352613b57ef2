#include "platform/TopLevelWindows.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

namespace platform {

// Top-level windows in Z order, from the topmost down; the titles of visible ones only, at
// most 99 characters of each.
std::vector<TopLevelWindow> TopLevelWindowsTopDown() {
    std::vector<TopLevelWindow> windows;
    for (HWND window = GetTopWindow(nullptr); IsWindow(window); window = GetWindow(window, GW_HWNDNEXT)) {
        TopLevelWindow entry{reinterpret_cast<WindowRef>(window), IsWindowVisible(window) != FALSE, std::string()};
        if (entry.visible) {
            wchar_t title[100] = L"";
            int length = GetWindowTextW(window, title, 100);
            entry.title = win32::Utf8(title, static_cast<std::size_t>(length > 0 ? length : 0));
        }
        windows.push_back(entry);
    }
    return windows;
}

void PostWindowMessage(WindowRef window, const WindowNotice& notice) {
    PostMessageW(reinterpret_cast<HWND>(window), notice.message, notice.wParam, notice.lParam);
}

}  // namespace platform
