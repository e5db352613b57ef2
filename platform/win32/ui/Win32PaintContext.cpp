#include "platform/win32/ui/Win32PaintContext.h"

#include "platform/win32/ui/Win32Pictures.h"

namespace platform::win32 {

Win32PaintContext::Win32PaintContext(HWND window) : m_window(window), m_dc(BeginPaint(window, &m_paint)) {}

Win32PaintContext::~Win32PaintContext() { EndPaint(m_window, &m_paint); }

bool Win32PaintContext::IsMinimized() const { return IsIconic(m_window) != FALSE; }

Color Win32PaintContext::ButtonFaceColor() const {
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    return {GetRValue(face), GetGValue(face), GetBValue(face)};
}

Picture Win32PaintContext::LoadPicture(int resourceId) { return LoadBitmapPicture(m_dc, resourceId); }

// The control's screen rectangle, in the window's client coordinates; hidden controls keep theirs.
Rect Win32PaintContext::DlgItemClientRect(int id) const {
    HWND item = GetDlgItem(m_window, id);
    RECT rect{};
    if (item == nullptr || !GetWindowRect(item, &rect)) return {};
    MapWindowPoints(nullptr, m_window, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// Hiding invalidates what lay under the control; that is done once.
void Win32PaintContext::HideDlgItem(int id) {
    HWND item = GetDlgItem(m_window, id);
    if (item != nullptr && (GetWindowLongPtrW(item, GWL_STYLE) & WS_VISIBLE) != 0) ShowWindow(item, SW_HIDE);
}

void Win32PaintContext::DrawStretched(const Picture& picture, const Rect& target) {
    StretchPicture(m_dc, picture, target);
}

Size Win32PaintContext::ClientSize() const {
    RECT client{};
    GetClientRect(m_window, &client);
    return {client.right - client.left, client.bottom - client.top};
}

Size Win32PaintContext::IconSize() const { return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)}; }

// The window's default handling of the icon-background message erases under the icon.
void Win32PaintContext::DrawMinimizedIcon(int left, int top) {
    SendMessageW(m_window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(m_dc), 0);
    DrawIcon(m_dc, left, top, ApplicationIcon());
}

}  // namespace platform::win32
