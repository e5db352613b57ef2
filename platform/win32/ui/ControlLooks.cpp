#include "platform/win32/ui/ControlLooks.h"

#include <cstring>

namespace platform::win32 {

// "Microsoft Sans Serif", 9 points, bold; the height in pixels as point fonts are made
// without a drawing context: 90 tenths of a point x dpi / 720, rounded, as character height.
void ControlLooks::CreateFonts(int dpiY) {
    Free();
    LOGFONTA font{};
    font.lfHeight = -MulDiv(90, dpiY, 720);
    font.lfWeight = FW_BOLD;
    std::strcpy(font.lfFaceName, "Microsoft Sans Serif");
    m_bold = CreateFontIndirectA(&font);
}

void ControlLooks::Free() {
    if (m_bold != nullptr) DeleteObject(m_bold);
    m_bold = nullptr;
}

INT_PTR ControlLooks::ColorStatic(CDialog& dialog, HWND window, HDC dc, HWND control) {
    LRESULT brush = DefWindowProcA(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                   reinterpret_cast<LPARAM>(control));
    ControlLook look;
    dialog.Dispatch(EventKind::CtlColor, 0, static_cast<WParam>(GetDlgCtrlID(control)),
                    reinterpret_cast<LParam>(&look));
    if (!look.bold && !look.customColor) return static_cast<INT_PTR>(brush);
    if (look.bold && m_bold != nullptr) SelectObject(dc, m_bold);
    if (look.customColor) SetTextColor(dc, RGB(look.textColor.r, look.textColor.g, look.textColor.b));
    SetBkMode(dc, TRANSPARENT);
    return static_cast<INT_PTR>(brush);
}

}  // namespace platform::win32
