/*
 * Carries out a dialog's requests on one Win32 window: text goes through a UTF-16 conversion, and
 * a control id is turned into a handle at the time of the call. The calls act on the window handed
 * over by AttachWindow, so that comes first. The tooltip window and the taskbar button are made at
 * their first use and then kept, while a depth count lets wait-cursor calls nest. Painting and
 * progress calls let a dialog stay visible and responsive during work that keeps it from its own
 * message loop.
 */
#include "platform/win32/ui/Win32DialogHost.h"

#include "platform/win32/ui/Win32Taskbar.h"

#include <commctrl.h>

#include <vector>

#include "platform/win32/WideText.h"
#include "platform/win32/ui/RichEditLinks.h"

namespace platform::win32 {

namespace {
// MB_OK is zero, so a zero here leaves a plain message box with an OK button and no icon.
UINT IconStyle(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning: return MB_ICONWARNING;
        case MessageIcon::Information: return MB_ICONINFORMATION;
        case MessageIcon::None: return 0;
    }
    return 0;
}
}  // namespace

void Win32DialogHost::SetWindowText(const std::string& text) { SetWindowTextW(m_window, Wide(text).c_str()); }

void Win32DialogHost::SetDlgItemText(int id, const std::string& text) {
    SetDlgItemTextW(m_window, id, Wide(text).c_str());
}

std::string Win32DialogHost::GetDlgItemText(int id) const {
    // A missing control reads as empty text, the same as a control that holds none.
    HWND item = Item(id);
    if (item == nullptr) return std::string();
    // The extra element is for the terminating null: a text of 5 characters needs a buffer of 6,
    // and an empty one still gets 1.
    std::vector<wchar_t> text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1);
    int length = GetWindowTextW(item, text.data(), static_cast<int>(text.size()));
    // GetWindowTextW's own count decides the length, because the length asked for beforehand may
    // be larger than the text copied.
    return Utf8(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

void Win32DialogHost::EnableDlgItem(int id, bool enable) { EnableWindow(Item(id), enable ? TRUE : FALSE); }

bool Win32DialogHost::IsDlgItemEnabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }

void Win32DialogHost::ShowDlgItem(int id, bool show) { ShowWindow(Item(id), show ? SW_SHOW : SW_HIDE); }

// The control's own flag: the window as a whole may not be shown yet.
// One tooltip control for the window, made with the first tip; each control is a tool of it,
// its mouse messages relayed by the control's subclass. An empty text takes the tip away.
void Win32DialogHost::SetDlgItemToolTip(int id, const std::string& text) {
    HWND item = Item(id);
    if (item == nullptr) return;
    if (m_toolTips == nullptr) m_toolTips = CreateToolTips();
    if (m_toolTips == nullptr) return;
    std::wstring wide = Wide(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    // The window and the control's handle together identify the tool, so adding, changing and
    // deleting must fill both in the same way.
    tool.hwnd = m_window;
    tool.uId = reinterpret_cast<UINT_PTR>(item);
    // The tool only points into the converted string, which therefore has to outlive the messages
    // sent below.
    tool.lpszText = wide.data();
    const bool known = m_toolIds.count(id) != 0;
    if (text.empty()) {
        if (known) SendMessageW(m_toolTips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        m_toolIds.erase(id);
    } else if (known) {
        SendMessageW(m_toolTips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else if (SendMessageW(m_toolTips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE) {
        m_toolIds.insert(id);
    }
}

// Shown also while the window is not the active one; it goes with the window.
HWND Win32DialogHost::CreateToolTips() const {
    // TTS_NOPREFIX keeps an ampersand in the text as it is instead of treating it as a shortcut
    // mark.
    const DWORD style = WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX;
    return CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, m_window, nullptr, GetModuleHandleW(nullptr), nullptr);
}

void Win32DialogHost::CheckRadioButton(int first, int last, int check) {
    ::CheckRadioButton(m_window, first, last, check);
}

int Win32DialogHost::GetCheckedRadioButton(int first, int last) const {
    // Both ends belong to the group. With ids 10 to 12 and 11 checked the result is 11; with none
    // checked it is 0.
    for (int id = first; id <= last; ++id) {
        if (IsDlgButtonChecked(m_window, id) == BST_CHECKED) return id;
    }
    return 0;
}

// TRUE says that the first parameter is a control's handle. Going through the dialog manager,
// unlike a bare SetFocus, also keeps the default button's border right.
void Win32DialogHost::FocusDlgItem(int id) { SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE); }

void Win32DialogHost::ShowDlgItemAsLink(int id) { ShowRichEditAsLink(Item(id)); }

void Win32DialogHost::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    MessageBoxW(m_window, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | IconStyle(icon));
}

// Nested steps share one hourglass; the last end restores the cursor of before.
void Win32DialogHost::BeginWaitCursor() {
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
    // Only the outermost call keeps the old cursor. In a nested call the previous cursor is
    // already the hourglass, and saving that would leave it showing after the last end.
    if (m_waitCursorDepth++ == 0) m_cursorBeforeWait = previous;
}

void Win32DialogHost::EndWaitCursor() {
    // An end without a begin is ignored, so the depth never goes below zero.
    if (m_waitCursorDepth == 0) return;
    if (--m_waitCursorDepth == 0) SetCursor(m_cursorBeforeWait);
}

void Win32DialogHost::PostMessage(unsigned message, WParam wParam, LParam lParam) {
    PostMessageW(m_window, message, wParam, lParam);
}

unsigned Win32DialogHost::SetTimer(unsigned id, unsigned periodMs) {
    // Without a callback the timer reports through WM_TIMER messages to the window.
    return static_cast<unsigned>(::SetTimer(m_window, id, periodMs, nullptr));
}

void Win32DialogHost::KillTimer(unsigned id) { ::KillTimer(m_window, id); }

void Win32DialogHost::RedrawNow() {
    // RDW_UPDATENOW paints before the call returns, so the change shows even when no message is
    // fetched for a while.
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// The posted paint request is in the queue, so taking one message never waits.
void Win32DialogHost::PostPaintAndHandleOneMessage() {
    PostMessageW(m_window, WM_PAINT, 0, 0);
    MSG message{};
    // The null filter takes a message for any window of this thread, so the one handled need not
    // be the paint request posted above.
    BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got < 0) return;
    // A quit request belongs to the loop that runs the application: it is put back.
    if (got == 0) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
    }
    TranslateMessage(&message);
    // IsDialogMessageW has already dispatched a message it accepts; dispatching that again would
    // handle it twice.
    if (!IsDialogMessageW(m_window, &message)) DispatchMessageW(&message);
}

bool Win32DialogHost::AppendSystemMenuEntry(unsigned commandId, const std::string& text) {
    HMENU menu = GetSystemMenu(m_window, FALSE);
    if (menu == nullptr) return false;
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, commandId, Wide(text).c_str());
    // Remembered so that EnableSystemMenuCommands can gray this entry along with Close.
    m_systemMenuEntry = commandId;
    return true;
}

void Win32DialogHost::ShowProgress(ProgressState state, int done, int total) {
    if (!m_taskbar) m_taskbar = std::make_unique<ComTaskbarButton>(m_window);
    ShowProgressOnTaskbar(*m_taskbar, state, done, total);
}

void Win32DialogHost::RequestAttention() { FlashUntilActivated(m_window); }

void Win32DialogHost::EnableSystemMenuCommands(bool enable) {
    HMENU menu = GetSystemMenu(m_window, FALSE);
    if (menu == nullptr) return;
    UINT state = MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, SC_CLOSE, state);
    if (m_systemMenuEntry != 0) EnableMenuItem(menu, m_systemMenuEntry, state);
}

void Win32DialogHost::GetScreenSize(int& width, int& height) const {
    width = GetSystemMetrics(SM_CXSCREEN);
    height = GetSystemMetrics(SM_CYSCREEN);
}

void Win32DialogHost::GetWindowRect(int& left, int& top, int& width, int& height) const {
    RECT rect{};
    ::GetWindowRect(m_window, &rect);
    left = rect.left;
    top = rect.top;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

void Win32DialogHost::MoveWindow(int left, int top) {
    // The flags make the call ignore the zero size and the null order handle, so only the position
    // changes.
    SetWindowPos(m_window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Win32DialogHost::LogicalDpiY() const {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// Within a dialog procedure this only marks the dialog as ended; the window goes once the
// procedure returns to the modal loop.
void Win32DialogHost::EndDialog(int result) { ::EndDialog(m_window, result); }

}  // namespace platform::win32
