#include "platform/win32/ui/DialogProcedure.h"

#include "platform/Paint.h"
#include "platform/win32/ui/RichEditLinks.h"
#include "platform/win32/ui/Win32PaintContext.h"
#include "platform/win32/ui/Win32Pictures.h"

namespace platform::win32 {

namespace {

ModalWindow* WindowOf(HWND window) { return reinterpret_cast<ModalWindow*>(GetWindowLongPtrW(window, DWLP_USER)); }

// A handled message's result goes where the dialog manager reads it.
INT_PTR Handled(HWND window, MsgResult result) {
    SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    return TRUE;
}

// Link controls are transparent; see UseWindowBackground.
void PrepareLinkControls(HWND window, const DialogTemplate& layout) {
    for (const ControlTemplate& control : layout.controls) {
        if (control.kind == ControlKind::RichEditLink) UseWindowBackground(GetDlgItem(window, control.id));
    }
}

INT_PTR OnInitDialog(HWND window, ModalWindow& state) {
    SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(&state));
    state.host.AttachWindow(window);
    state.host.Dialog().AttachHost(&state.host);
    state.looks.CreateFonts(state.host.LogicalDpiY());
    PrepareLinkControls(window, state.layout);
    // The window in the task bar carries the application's icon; only the large one is set.
    if (state.layout.showInTaskbar) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ApplicationIcon()));
    return state.host.Dialog().OnInitDialog() ? TRUE : FALSE;
}

// Esc and the dialog manager's Close arrive as command 2; the dialog decides whether it may end.
bool IsRefusedCancel(const CDialog& dialog, unsigned id) {
    return id == static_cast<unsigned>(kIdCancel) && !dialog.MayClose(CloseRequest::EscapeKey);
}

bool IsLinkControl(const DialogTemplate& layout, unsigned id) {
    for (const ControlTemplate& control : layout.controls) {
        if (static_cast<unsigned>(control.id) == id) return control.kind == ControlKind::RichEditLink;
    }
    return false;
}

// A link control that takes the focus says so as a command notification; the dialog hears it
// as a notification of the control.
INT_PTR OnLinkFocus(ModalWindow& state, unsigned id) {
    Notification notification{NotifyCode::FocusGained, 0, 0};
    CDialog& dialog = state.host.Dialog();
    return dialog.DispatchNotify(static_cast<int>(id), notification).handled ? TRUE : FALSE;
}

INT_PTR OnCommand(ModalWindow& state, WPARAM wParam) {
    unsigned id = LOWORD(wParam);
    unsigned notification = HIWORD(wParam);
    if (notification == EN_SETFOCUS && IsLinkControl(state.layout, id)) return OnLinkFocus(state, id);
    if (notification != BN_CLICKED && notification != 1) return FALSE;  // clicks, menus and keys only
    if (IsRefusedCancel(state.host.Dialog(), id)) return TRUE;
    return state.host.Dialog().Dispatch(EventKind::Command, id, wParam, 0).handled ? TRUE : FALSE;
}

INT_PTR OnSysCommand(ModalWindow& state, WPARAM wParam) {
    unsigned command = static_cast<unsigned>(wParam);
    if (state.host.Dialog().Dispatch(EventKind::SysCommand, command, wParam, 0).handled) return TRUE;
    // A greyed Close must not end the window by the keyboard either (Alt+F4).
    if ((command & 0xFFF0u) == SC_CLOSE && !state.host.Dialog().MayClose(CloseRequest::CloseCommand)) return TRUE;
    return FALSE;
}

INT_PTR OnQueryDragIcon(ModalWindow& state) {
    CDialog::DispatchResult answer = state.host.Dialog().Dispatch(EventKind::QueryDragIcon, 0);
    if (answer.handled && answer.result != 0) return answer.result;
    return reinterpret_cast<INT_PTR>(ApplicationIcon());
}

void OnDestroy(ModalWindow& state) {
    state.host.Dialog().Dispatch(EventKind::Destroy, 0);
    state.looks.Free();
}

bool IsPrivateMessage(UINT message) { return message >= WM_USER && message < WM_APP; }

INT_PTR OnPrivateMessage(HWND window, ModalWindow& state, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog::DispatchResult answer = state.host.Dialog().Dispatch(EventKind::Message, message, wParam, lParam);
    return answer.handled ? Handled(window, answer.result) : FALSE;
}

// Events on a link control's link; the dialog's answer is the notification's result.
INT_PTR OnNotify(HWND window, ModalWindow& state, LPARAM lParam) {
    const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
    Notification notification;
    if (!ReadLinkNotification(header, notification)) return FALSE;
    CDialog::DispatchResult answer = state.host.Dialog().DispatchNotify(static_cast<int>(header.idFrom), notification);
    return answer.handled ? Handled(window, answer.result) : FALSE;
}

// The dialog paints its own parts between the begin and the end of painting; the background,
// the controls and their texts are the platform's, which is all a dialog's default painting does.
INT_PTR OnPaint(HWND window, ModalWindow& state) {
    Win32PaintContext paint(window);
    state.host.Dialog().DispatchPaint(paint);
    return TRUE;
}

bool OnSetCursor(ModalWindow& state) {
    if (state.host.WaitCursorDepth() == 0) return false;
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
    return true;
}

INT_PTR Dispatch(HWND window, ModalWindow& state, UINT message, WPARAM wParam, LPARAM lParam) {
    CDialog& dialog = state.host.Dialog();
    switch (message) {
        case WM_COMMAND: return OnCommand(state, wParam);
        case WM_SYSCOMMAND: return OnSysCommand(state, wParam);
        case WM_CLOSE: return state.host.Dialog().MayClose(CloseRequest::CloseCommand) ? FALSE : TRUE;
        case WM_TIMER: return dialog.Dispatch(EventKind::Timer, static_cast<unsigned>(wParam), wParam, 0).handled;
        case WM_CTLCOLORSTATIC:
            return state.looks.ColorStatic(dialog, window, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_PAINT: return OnPaint(window, state);
        case WM_NOTIFY: return OnNotify(window, state, lParam);
        case WM_QUERYDRAGICON: return OnQueryDragIcon(state);
        case WM_SETCURSOR: return OnSetCursor(state) ? Handled(window, TRUE) : FALSE;
        case WM_DESTROY: OnDestroy(state); return FALSE;
        default: break;
    }
    if (IsPrivateMessage(message)) return OnPrivateMessage(window, state, message, wParam, lParam);
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog(window, *reinterpret_cast<ModalWindow*>(lParam));
    ModalWindow* state = WindowOf(window);
    if (state == nullptr) return FALSE;  // messages before WM_INITDIALOG
    return Dispatch(window, *state, message, wParam, lParam);
}

}  // namespace platform::win32
