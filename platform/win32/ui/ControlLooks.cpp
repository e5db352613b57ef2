#include "platform/win32/ui/ControlLooks.h"

#include <cwchar>

namespace platform::win32 {

// "Microsoft Sans Serif", 9 points, bold; the height in pixels as point fonts are made
// without a drawing context: 90 tenths of a point x dpi / 720, rounded, as character height.
void ControlLooks::CreateFonts(int dpiY) {
    Free();
    LOGFONTW font{};
    font.lfHeight = -MulDiv(90, dpiY, 720);
    font.lfWeight = FW_BOLD;
    std::wcscpy(font.lfFaceName, L"Microsoft Sans Serif");
    m_bold = CreateFontIndirectW(&font);
}

void ControlLooks::Free() {
    if (m_bold != nullptr) DeleteObject(m_bold);
    m_bold = nullptr;
}

// The control's own font is set to the look's as well: some static controls select their font
// only after this query (Wine's do), which would undo the selection made here.
void ControlLooks::UseFont(HWND window, HWND control, HDC dc, bool bold) {
    HFONT wanted = bold && m_bold != nullptr ? m_bold : reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (wanted == nullptr) return;
    if (reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)) != wanted) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(wanted), FALSE);
    }
    if (bold) SelectObject(dc, wanted);
}

INT_PTR ControlLooks::ColorStatic(CDialog& dialog, HWND window, HDC dc, HWND control) {
    LRESULT brush = DefWindowProcW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(control));
    ControlLook look;
    dialog.DispatchCtlColor(GetDlgCtrlID(control), look);
    UseFont(window, control, dc, look.bold);
    if (!look.bold && !look.customColor) return static_cast<INT_PTR>(brush);
    if (look.customColor) SetTextColor(dc, RGB(look.textColor.r, look.textColor.g, look.textColor.b));
    SetBkMode(dc, TRANSPARENT);
    return static_cast<INT_PTR>(brush);
}

}  // namespace platform::win32
