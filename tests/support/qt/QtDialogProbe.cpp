/*
 * Lets a test script on its own thread read and operate the topmost open dialog window. Queries
 * hop to the window thread through OnWindowThread and bring back plain values, so the script's
 * thread handles no widgets. Clicks, keys and closing are queued there as events, so their effects
 * show only later, after Flush or through WaitUntil. TopWindow and Widget make no hop themselves
 * and belong inside code that already runs on the window thread.
 */
#include "tests/support/qt/QtDialogProbe.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QWindow>
#include <algorithm>
#include <thread>

#include "platform/qt/QtDialogBackend.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtText.h"

using platform::qt::QtDialogWindow;

QtDialogWindow* QtDialogProbe::TopWindow() {
    const auto& windows = platform::qt::QtDialogBackend::OpenWindows();
    return windows.empty() ? nullptr : windows.back();
}

QWidget* QtDialogProbe::Widget(int id) {
    QtDialogWindow* window = TopWindow();
    return window == nullptr ? nullptr : window->Control(id);
}

std::string QtDialogProbe::Text(int id) {
    return OnWindowThread([id] {
        QtDialogWindow* window = TopWindow();
        return window == nullptr ? std::string() : platform::qt::ToStdString(window->Controls().Text(id));
    });
}

bool QtDialogProbe::Enabled(int id) {
    return OnWindowThread([id] {
        QWidget* widget = Widget(id);
        return widget != nullptr && widget->isEnabled();
    });
}

bool QtDialogProbe::Visible(int id) {
    return OnWindowThread([id] {
        QWidget* widget = Widget(id);
        // isVisibleTo asks whether the control would show if the window did, so a control that is
        // not hidden counts as visible even before the window appears.
        return widget != nullptr && widget->isVisibleTo(TopWindow());
    });
}

bool QtDialogProbe::Checked(int id) {
    return OnWindowThread([id] {
        auto* button = qobject_cast<QAbstractButton*>(Widget(id));
        return button != nullptr && button->isChecked();
    });
}

std::string QtDialogProbe::Title() {
    return OnWindowThread([] {
        QtDialogWindow* window = TopWindow();
        if (window == nullptr) return std::string();
        // The title as the window shows it, once it has been shown.
        QWindow* shown = window->windowHandle();
        return platform::qt::ToStdString(shown != nullptr ? shown->title() : window->windowTitle());
    });
}

int QtDialogProbe::OpenWindowCount() {
    return OnWindowThread([] { return static_cast<int>(platform::qt::QtDialogBackend::OpenWindows().size()); });
}

int QtDialogProbe::TopLayoutId() {
    return OnWindowThread([] {
        QtDialogWindow* window = TopWindow();
        return window == nullptr ? 0 : window->Layout().resourceId;
    });
}

// A click takes the focus where a mouse click would, then presses the button.
bool QtDialogProbe::Click(int id) {
    return OnWindowThread([id] {
        auto* button = qobject_cast<QAbstractButton*>(Widget(id));
        // False means that nothing was queued. True means only that the click is queued, not that
        // its handler has run.
        if (button == nullptr || !button->isEnabled() || !button->isVisibleTo(TopWindow())) return false;
        if ((button->focusPolicy() & Qt::ClickFocus) != 0) button->setFocus(Qt::MouseFocusReason);
        // Clicking directly would keep this call from returning while a handler runs a modal box,
        // and the script could then not answer that box. With the button as context, Qt drops the
        // call if the button is destroyed first.
        QMetaObject::invokeMethod(
            button, [button] { button->click(); }, Qt::QueuedConnection);
        return true;
    });
}

// Keys go where the keyboard's keys go: to the focused control, and on to the window.
void QtDialogProbe::PressKey(int key) {
    OnWindowThread([key] {
        QtDialogWindow* window = TopWindow();
        if (window == nullptr) return;
        QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
        // postEvent takes ownership of the event, so it must be allocated on the heap.
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    });
}

void QtDialogProbe::PressEscape() { PressKey(Qt::Key_Escape); }

void QtDialogProbe::PressEnter() { PressKey(Qt::Key_Return); }

void QtDialogProbe::PressCloseBox() {
    OnWindowThread([] {
        QtDialogWindow* window = TopWindow();
        if (window != nullptr)
            QMetaObject::invokeMethod(
                window, [window] { window->close(); }, Qt::QueuedConnection);
    });
}

void QtDialogProbe::WhileOpen(platform::CDialog& dialog, const std::function<void()>& f) {
    // The check and f run in one call on the window thread, so the window cannot end between them
    // unless f itself ends it.
    bool open = OnWindowThread([&dialog, &f] {
        if (dialog.Host() == nullptr) return false;
        f();
        return true;
    });
    if (!open) ADD_FAILURE() << "the dialog's window has already ended";
}

void QtDialogProbe::Flush() {
    // The first call queues behind the actions; the second behind what they queued in turn.
    OnWindowThread([] {});
    OnWindowThread([] {});
}

bool QtDialogProbe::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        try {
            // The condition runs on the window thread, where it may touch widgets. The time left
            // is raised to at least 1 ms, so a limit of 0 still gives the condition one try before
            // the deadline check returns false.
            if (CallOnWindowThread(condition, std::max(left, std::chrono::milliseconds(1)))) return true;
        } catch (const WindowThreadTimeout&) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (IsWindowThread()) {
            // On the window thread itself, sleeping would hold up the very events being waited
            // for, so they are processed here instead.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
}

namespace {
platform::MessageIcon IconOf(const QMessageBox& box) {
    switch (box.icon()) {
        case QMessageBox::Warning: return platform::MessageIcon::Warning;
        case QMessageBox::Information: return platform::MessageIcon::Information;
        // Other icons, Critical among them, are reported as None.
        default: return platform::MessageIcon::None;
    }
}
}  // namespace

std::optional<SeenMessageBox> QtDialogProbe::AnswerMessageBox(std::chrono::milliseconds limit) {
    std::optional<SeenMessageBox> seen;
    // The result of the wait is not needed, because seen stays empty when no box shows within the
    // limit.
    WaitUntil(
        [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return false;
            // Title, text and icon are copied before the click, since the box may be gone once it
            // is answered. A box without an Ok button is reported but stays open.
            seen = SeenMessageBox{platform::qt::ToStdString(box->windowTitle()), platform::qt::ToStdString(box->text()),
                                  IconOf(*box)};
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
            return true;
        },
        limit);
    return seen;
}
