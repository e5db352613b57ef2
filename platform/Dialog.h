#pragma once
// The dialog framework: a dialog object with a message map, run modally by a window backend.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/DialogTemplate.h"
#include "platform/Taskbar.h"

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using MsgResult = std::intptr_t;

constexpr unsigned kFirstUserMessage = 0x0400;  // WM_USER
constexpr unsigned kFirstAppMessage = 0x8000;   // WM_APP
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

enum class MessageIcon { None, Warning, Information };

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

// What the dialog answers when a control is about to paint its text.
struct ControlLook {
    bool bold = false;
    bool customColor = false;
    Color textColor{};
};

class PaintContext;  // see platform/Paint.h

// Kinds of events that a message map binds to handlers.
enum class EventKind {
    Command,         // id = control or command id
    SysCommand,      // id = system menu command id (wParam)
    Timer,           // id ignored by the map lookup of timers; wParam = timer id
    Message,         // id = private window message number
    Paint,           // paint = the context to paint in
    CtlColor,        // wParam = control id, look = what the dialog answers
    QueryDragIcon,
    Destroy,
    Notify,          // id = control id; wParam = control id, notification = what it reports
};

// What a control reports through EventKind::Notify. The link controls (ControlKind::RichEditLink)
// report mouse and key events on their link (on Windows EN_LINK: the message that it carries
// and its CHARRANGE) and the gain of the input focus (EN_SETFOCUS, which then comes as this
// notification and not as a command).
enum class NotifyCode {
    LinkLeftButtonDown,  // the left mouse button was pressed on the link
    LinkOtherEvent,      // any other mouse or key event on the link: moves, releases, ...
    FocusGained,         // the control took the input focus
};

struct Notification {
    NotifyCode code = NotifyCode::LinkOtherEvent;
    // The link's characters in the control's text: first, and one past the last.
    int rangeFirst = 0;
    int rangeEnd = 0;
};

class CDialog;

// The two ways a user asks a window to end besides its own buttons.
enum class CloseRequest {
    EscapeKey,     // Esc, which is command 2
    CloseCommand,  // the Close command of the system menu, the close box, Alt+F4
};

// What an event hands its handler: two values, and for the kinds that carry one, a typed
// payload. No pointer travels as a number: a backend whose toolkit hands it one as a number
// turns it into the payload before it dispatches.
struct EventArgs {
    WParam wParam = 0;
    LParam lParam = 0;
    PaintContext* paint = nullptr;                // Paint
    ControlLook* look = nullptr;                  // CtlColor
    const Notification* notification = nullptr;  // Notify
};

struct MessageEntry {
    EventKind kind;
    unsigned id;
    MsgResult (*invoke)(CDialog& dialog, const EventArgs& args);
};

// What a window backend offers a dialog while its window exists.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    virtual void SetWindowText(const std::string& text) = 0;
    virtual void SetDlgItemText(int id, const std::string& text) = 0;
    virtual std::string GetDlgItemText(int id) const = 0;
    virtual void EnableDlgItem(int id, bool enable) = 0;
    virtual bool IsDlgItemEnabled(int id) const = 0;
    virtual void ShowDlgItem(int id, bool show) = 0;
    virtual void SetDlgItemToolTip(int id, const std::string& text) = 0;
    // Checks `check` and unchecks the others of first..last; 0 unchecks them all.
    virtual void CheckRadioButton(int first, int last, int check) = 0;
    virtual int GetCheckedRadioButton(int first, int last) const = 0;
    virtual void FocusDlgItem(int id) = 0;
    // Shows the whole text of a link control as one link and has the control report events on
    // it as EventKind::Notify (on Windows: select all, add ENM_LINK, give the selection CFE_LINK).
    virtual void ShowDlgItemAsLink(int /*id*/) {}

    virtual void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Posts a message to the window itself; it is handled after the running handler returns.
    virtual void PostMessage(unsigned message, WParam wParam, LParam lParam) = 0;
    // Starts a periodic timer; returns 0 when it could not be started.
    virtual unsigned SetTimer(unsigned id, unsigned periodMs) = 0;
    virtual void KillTimer(unsigned id) = 0;
    // Invalidates the whole window without erasing and repaints it at once.
    virtual void RedrawNow() = 0;
    // Posts a paint request, then handles one pending message of the window's queue.
    virtual void PostPaintAndHandleOneMessage() = 0;

    // Returns false when the window has no system menu.
    virtual bool AppendSystemMenuEntry(unsigned commandId, const std::string& text) = 0;
    // Enables or greys the Close command and the appended entry.
    virtual void EnableSystemMenuCommands(bool enable) = 0;

    virtual void GetScreenSize(int& width, int& height) const = 0;
    virtual void GetWindowRect(int& left, int& top, int& width, int& height) const = 0;
    virtual void MoveWindow(int left, int top) = 0;

    virtual void EndDialog(int result) = 0;

    // A run's progress where the desktop shows it (the taskbar button); nothing where it has none.
    virtual void ShowProgress(ProgressState /*state*/, int /*done*/, int /*total*/) {}
    // Asks for the user's attention when the window is not the active one; nothing otherwise.
    virtual void RequestAttention() {}
    // Whether the user can press the dialog's buttons; a terminal offers only Enter.
    virtual bool HasButtons() const { return true; }
};

// Runs a dialog modally; each window backend provides one.
class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    virtual int RunModal(CDialog& dialog, const DialogTemplate& layout) = 0;
};

// The backend that DoModal uses. The program picks one at start-up; tests put in their own.
DialogBackend& CurrentDialogBackend();
void SetDialogBackend(DialogBackend* backend);

class CDialog {
public:
    explicit CDialog(const DialogTemplate& layout) : m_layout(layout) {}
    virtual ~CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    int DoModal();

    // Called by the backend once the controls exist.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(kIdOk); }
    virtual void OnCancel() { EndDialog(kIdCancel); }

    struct DispatchResult {
        bool handled;
        MsgResult result;
    };
    // The one place where events meet handlers: the message map decides, defaults follow. A
    // Paint, CtlColor or Notify without its payload reaches no handler.
    DispatchResult Dispatch(EventKind kind, unsigned id, const EventArgs& args);
    DispatchResult Dispatch(EventKind kind, unsigned id, WParam wParam = 0, LParam lParam = 0) {
        return Dispatch(kind, id, EventArgs{.wParam = wParam, .lParam = lParam});
    }
    // The events that carry a payload, each with its own type.
    void DispatchPaint(PaintContext& paint) { Dispatch(EventKind::Paint, 0, EventArgs{.paint = &paint}); }
    void DispatchCtlColor(int controlId, ControlLook& look) {
        Dispatch(EventKind::CtlColor, 0, EventArgs{.wParam = static_cast<WParam>(controlId), .look = &look});
    }
    DispatchResult DispatchNotify(int controlId, const Notification& notification) {
        return Dispatch(EventKind::Notify, static_cast<unsigned>(controlId),
                        EventArgs{.wParam = static_cast<WParam>(controlId), .notification = &notification});
    }

    // Backends attach themselves for the window's lifetime.
    void AttachHost(DialogHost* host) { m_host = host; }
    DialogHost* Host() const { return m_host; }
    const DialogTemplate& Layout() const { return m_layout; }

    // Window operations, forwarded to the backend.
    void SetWindowText(const std::string& text) { m_host->SetWindowText(text); }
    void SetDlgItemText(int id, const std::string& text) { m_host->SetDlgItemText(id, text); }
    std::string GetDlgItemText(int id) const { return m_host->GetDlgItemText(id); }
    void EnableDlgItem(int id, bool enable) { m_host->EnableDlgItem(id, enable); }
    void ShowDlgItem(int id, bool show) { m_host->ShowDlgItem(id, show); }
    void CheckRadioButton(int first, int last, int check) { m_host->CheckRadioButton(first, last, check); }
    int GetCheckedRadioButton(int first, int last) const { return m_host->GetCheckedRadioButton(first, last); }
    // The one place where a box's texts are escaped for every backend: what they name (a file,
    // a device, a process) may hold control bytes or bidirectional controls.
    void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon);
    void BeginWaitCursor() { m_host->BeginWaitCursor(); }
    void EndWaitCursor() { m_host->EndWaitCursor(); }
    void PostMessage(unsigned message, WParam wParam = 0, LParam lParam = 0) {
        m_host->PostMessage(message, wParam, lParam);
    }
    void EndDialog(int result) { m_host->EndDialog(result); }

    // Enables or greys the Close command and the appended system menu entry.
    void EnableSystemMenuCommands(bool enable);
    // The one rule for every backend: while a run holds the window, Esc is refused as long as
    // control 2 is disabled, and the Close command as long as it is greyed.
    bool MayClose(CloseRequest request) const;
    // Ends the window through command 2 when the rule allows it; true when it was dispatched.
    bool RequestClose(CloseRequest request);
    // Moves the window so that it is centred across and a quarter of the free height from the top.
    void PlaceByQuarterRule();

protected:
    virtual std::span<const MessageEntry> GetMessageMap() const { return {}; }

private:
    bool HasControl(int id) const;

    const DialogTemplate& m_layout;
    DialogHost* m_host = nullptr;
    bool m_systemMenuCommandsEnabled = true;
};

// Position of a window by the quarter rule: signed divisions that truncate toward zero.
inline int QuarterRuleLeft(int screenWidth, int windowWidth) { return (screenWidth - windowWidth) / 2; }
inline int QuarterRuleTop(int screenHeight, int windowHeight) { return (screenHeight - windowHeight) / 4; }

// Message map entries. Each turns an event into a call of a member function of dialog class D.
template <class D, void (D::*F)()>
constexpr MessageEntry OnCommand(unsigned id) {
    return {EventKind::Command, id, [](CDialog& d, const EventArgs&) -> MsgResult {
                (static_cast<D&>(d).*F)();
                return 0;
            }};
}

// The handler answers whether it took the command; others go to the platform's default handling.
template <class D, bool (D::*F)(unsigned)>
constexpr MessageEntry OnSysCommandEntry() {
    return {EventKind::SysCommand, 0, [](CDialog& d, const EventArgs& a) -> MsgResult {
                return (static_cast<D&>(d).*F)(static_cast<unsigned>(a.wParam)) ? 1 : 0;
            }};
}

template <class D, void (D::*F)(unsigned)>
constexpr MessageEntry OnTimerEntry() {
    return {EventKind::Timer, 0, [](CDialog& d, const EventArgs& a) -> MsgResult {
                (static_cast<D&>(d).*F)(static_cast<unsigned>(a.wParam));
                return 0;
            }};
}

template <class D, MsgResult (D::*F)(WParam, LParam)>
constexpr MessageEntry OnMessage(unsigned message) {
    return {EventKind::Message, message, [](CDialog& d, const EventArgs& a) -> MsgResult {
                return (static_cast<D&>(d).*F)(a.wParam, a.lParam);
            }};
}

template <class D, void (D::*F)(PaintContext&)>
constexpr MessageEntry OnPaintEntry() {
    return {EventKind::Paint, 0, [](CDialog& d, const EventArgs& a) -> MsgResult {
                (static_cast<D&>(d).*F)(*a.paint);
                return 0;
            }};
}

template <class D, void (D::*F)(int, ControlLook&)>
constexpr MessageEntry OnCtlColorEntry() {
    return {EventKind::CtlColor, 0, [](CDialog& d, const EventArgs& a) -> MsgResult {
                (static_cast<D&>(d).*F)(static_cast<int>(a.wParam), *a.look);
                return 0;
            }};
}

template <class D, MsgResult (D::*F)(int, const Notification&)>
constexpr MessageEntry OnNotifyEntry(unsigned controlId) {
    return {EventKind::Notify, controlId, [](CDialog& d, const EventArgs& a) -> MsgResult {
                return (static_cast<D&>(d).*F)(static_cast<int>(a.wParam), *a.notification);
            }};
}

template <class D, void (D::*F)()>
constexpr MessageEntry OnEvent(EventKind kind) {
    return {kind, 0, [](CDialog& d, const EventArgs&) -> MsgResult {
                (static_cast<D&>(d).*F)();
                return 0;
            }};
}

}  // namespace platform
