#include "platform/TopLevelWindows.h"
#include "platform/win32/Win32.h"

namespace platform {

// Top-level windows in Z order, from the topmost down; the titles of visible ones only.
std::vector<TopLevelWindow> TopLevelWindowsTopDown() {
    std::vector<TopLevelWindow> windows;
    for (HWND window = GetTopWindow(nullptr); IsWindow(window); window = GetWindow(window, GW_HWNDNEXT)) {
        TopLevelWindow entry{reinterpret_cast<WindowRef>(window), IsWindowVisible(window) != FALSE, std::string()};
        if (entry.visible) {
            char title[100] = "";
            GetWindowTextA(window, title, sizeof title);
            entry.title = title;
        }
        windows.push_back(entry);
    }
    return windows;
}

void PostWindowMessage(WindowRef window, unsigned message, WParam wParam, LParam lParam) {
    PostMessageA(reinterpret_cast<HWND>(window), message, wParam, lParam);
}

}  // namespace platform
