#pragma once
// What a test script sees of and does to the Qt dialog windows, as a user would.
// Every call may come from the script's thread: it is carried out on the window thread.
// Reads and user actions address the dialog window opened last (the one a user can reach).
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/Dialog.h"
#include "tests/support/qt/WindowThread.h"

class QWidget;
namespace platform::qt {
class QtDialogWindow;
}

struct SeenMessageBox {
    std::string caption;
    std::string text;
    platform::MessageIcon icon = platform::MessageIcon::None;
};

class QtDialogProbe {
public:
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    // How long a single call waits for the window thread to take it up.
    explicit QtDialogProbe(std::chrono::milliseconds callLimit = std::chrono::milliseconds(30000))
        : m_callLimit(callLimit) {}

    // The controls of the window on top; empty or false when it has no such control.
    std::string Text(int id);
    bool Enabled(int id);
    bool Visible(int id);
    bool Checked(int id);
    std::string Title();
    // Dialog windows open now, nested ones included; the layout id of the one on top (0: none).
    int OpenWindowCount();
    int TopLayoutId();

    // User actions. Each is queued to the window and returns at once; the handler runs on the
    // window thread, possibly after the call returns.
    // Clicks a push or radio button; false when it is missing, disabled or hidden.
    bool Click(int id);
    void PressEscape();
    void PressEnter();
    void PressCloseBox();
    // Returns when the window thread has handled everything queued before this call.
    void Flush();

    // Waits until `condition` holds; it is tested on the window thread while the windows run.
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = kDefaultWait);
    // Waits for a message box, reads it and presses its OK button; nothing when none came.
    std::optional<SeenMessageBox> AnswerMessageBox(std::chrono::milliseconds limit = kDefaultWait);

    // Runs f on the window thread, e.g. to look at widgets or at the dialog's members.
    template <class F>
    auto OnWindowThread(F f) -> decltype(f()) {
        return CallOnWindowThread(std::move(f), m_callLimit);
    }

    // Runs f on the window thread while `dialog` still has its window, for calls into the
    // dialog; when the window has ended, f does not run and the test fails.
    void WhileOpen(platform::CDialog& dialog, const std::function<void()>& f);

    // For code on the window thread only.
    static platform::qt::QtDialogWindow* TopWindow();
    static QWidget* Widget(int id);

private:
    void PressKey(int key);

    std::chrono::milliseconds m_callLimit;
};
