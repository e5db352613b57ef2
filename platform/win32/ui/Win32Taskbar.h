#pragma once
// The window's taskbar button through ITaskbarList3. Where the desktop offers no such list
// (older Windows, Wine), every call does nothing.
#include "platform/Taskbar.h"
#include "platform/win32/Win32.h"

struct ITaskbarList3;

namespace platform::win32 {

class ComTaskbarButton final : public TaskbarButton {
public:
    explicit ComTaskbarButton(HWND window);
    ~ComTaskbarButton() override;
    ComTaskbarButton(const ComTaskbarButton&) = delete;
    ComTaskbarButton& operator=(const ComTaskbarButton&) = delete;

    void SetState(ProgressState state) override;
    void SetValue(std::uint64_t done, std::uint64_t total) override;

private:
    HWND m_window;
    ITaskbarList3* m_list = nullptr;
    bool m_comStarted = false;
};

// Flashes the window's taskbar button until the window is activated, unless it is active now.
void FlashUntilActivated(HWND window);

}  // namespace platform::win32
