#pragma once
// The look of static texts: the dialog decides per control (bold, colour), this applies it.
#include "platform/Dialog.h"
#include "platform/win32/Win32.h"

namespace platform::win32 {

class ControlLooks {
public:
    ControlLooks() = default;
    ~ControlLooks() { Free(); }
    ControlLooks(const ControlLooks&) = delete;
    ControlLooks& operator=(const ControlLooks&) = delete;

    // The bold font of the coloured lines, for the screen's pixels per inch.
    void CreateFonts(int dpiY);
    void Free();
    // Answers WM_CTLCOLORSTATIC: the platform's default brush, with the dialog's look applied
    // to the control's drawing context.
    INT_PTR ColorStatic(CDialog& dialog, HWND window, HDC dc, HWND control);

private:
    void UseFont(HWND window, HWND control, HDC dc, bool bold);

    HFONT m_bold = nullptr;
};

}  // namespace platform::win32
