// The window-wide operations of the Qt dialog host: message boxes, cursor, messages, timers,
// painting and the window's place on the screen.
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QScreen>

#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtText.h"

namespace platform::qt {

namespace {
QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

// Modal, owned by the window, the text exactly as given. Over the box the pointer is an arrow
// even while the window shows the wait cursor.
void QtDialogHost::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    QMessageBox box(ToQtIcon(icon), ToQString(caption), ToQString(text), QMessageBox::Ok, &m_window);
    box.setTextFormat(Qt::PlainText);
    if (m_waitCursorDepth > 0) QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    box.exec();
    if (m_waitCursorDepth > 0) QApplication::restoreOverrideCursor();
}

void QtDialogHost::BeginWaitCursor() {
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++m_waitCursorDepth;
}

void QtDialogHost::EndWaitCursor() {
    if (m_waitCursorDepth == 0) return;
    QApplication::restoreOverrideCursor();
    --m_waitCursorDepth;
}

void QtDialogHost::PostMessage(unsigned message, WParam wParam, LParam lParam) {
    m_window.Post(message, wParam, lParam);
}

unsigned QtDialogHost::SetTimer(unsigned id, unsigned periodMs) { return m_window.StartTimer(id, periodMs); }

void QtDialogHost::KillTimer(unsigned id) { m_window.StopTimer(id); }

void QtDialogHost::RedrawNow() { m_window.repaint(); }

// Qt hands out no single message: one pass over what is pending stands in for it.
void QtDialogHost::PostPaintAndHandleOneMessage() {
    m_window.update();
    QCoreApplication::processEvents();
}

// Linux windows have no system menu.
bool QtDialogHost::AppendSystemMenuEntry(unsigned /*commandId*/, const std::string& /*text*/) { return false; }

// Qt windows have no system menu; the dialog keeps the Close rule itself.
void QtDialogHost::EnableSystemMenuCommands(bool) {}

void QtDialogHost::GetScreenSize(int& width, int& height) const {
    QScreen* screen = QGuiApplication::primaryScreen();
    QRect geometry = screen != nullptr ? screen->geometry() : QRect();
    width = geometry.width();
    height = geometry.height();
}

void QtDialogHost::GetWindowRect(int& left, int& top, int& width, int& height) const {
    QRect frame = m_window.frameGeometry();
    left = frame.left();
    top = frame.top();
    width = frame.width();
    height = frame.height();
}

void QtDialogHost::MoveWindow(int left, int top) { m_window.move(left, top); }

bool QtDialogHost::IsMinimized() const { return m_window.isMinimized(); }

int QtDialogHost::LogicalDpiY() const { return m_window.logicalDpiY(); }

void QtDialogHost::EndDialog(int result) { m_window.End(result); }

void QtDialogHost::RequestAttention() {
    if (!m_window.isActiveWindow()) QApplication::alert(&m_window);
}

}  // namespace platform::qt
