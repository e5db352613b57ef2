#include "platform/qt/QtDialogHost.h"

#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QScreen>

#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtLinkText.h"
#include "platform/qt/QtText.h"

namespace platform::qt {

// A wait cursor that the dialog left on does not outlive its window.
QtDialogHost::~QtDialogHost() {
    for (; m_waitCursorDepth > 0; --m_waitCursorDepth) QApplication::restoreOverrideCursor();
}

// "[*]" in a Qt window title marks unsaved changes unless it is doubled.
void QtDialogHost::SetWindowText(const std::string& text) {
    m_window.setWindowTitle(ToQString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void QtDialogHost::SetDlgItemText(int id, const std::string& text) { m_window.Controls().SetText(id, ToQString(text)); }

std::string QtDialogHost::GetDlgItemText(int id) const { return ToStdString(m_window.Controls().Text(id)); }

void QtDialogHost::EnableDlgItem(int id, bool enable) {
    if (QWidget* control = m_window.Control(id)) control->setEnabled(enable);
}

bool QtDialogHost::IsDlgItemEnabled(int id) const {
    QWidget* control = m_window.Control(id);
    return control != nullptr && control->isEnabled();
}

void QtDialogHost::ShowDlgItem(int id, bool show) {
    if (QWidget* control = m_window.Control(id)) control->setVisible(show);
}

namespace {
// Qt shows a tooltip that looks like HTML as HTML. A port's tooltip holds what the device says
// of itself, so it goes as rich text with every character escaped: it reads as it was written.
QString PlainToolTip(const QString& text) {
    if (text.isEmpty()) return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
}  // namespace

void QtDialogHost::SetDlgItemToolTip(int id, const std::string& text) {
    if (QWidget* control = m_window.Control(id)) control->setToolTip(PlainToolTip(ToQString(text)));
}

void QtDialogHost::CheckRadioButton(int first, int last, int check) {
    m_window.Controls().CheckRadioButton(first, last, check);
}

int QtDialogHost::GetCheckedRadioButton(int first, int last) const {
    return m_window.Controls().CheckedRadioButton(first, last);
}

void QtDialogHost::FocusDlgItem(int id) {
    if (QWidget* control = m_window.Control(id)) control->setFocus(Qt::OtherFocusReason);
}

void QtDialogHost::ShowDlgItemAsLink(int id) {
    if (auto* link = dynamic_cast<QtLinkText*>(m_window.Control(id))) link->ShowAsLink();
}

// The window-wide operations: message boxes, cursor, messages, timers, painting and the
// window's place on the screen.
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

void QtDialogHost::EndDialog(int result) { m_window.End(result); }

void QtDialogHost::RequestAttention() {
    if (!m_window.isActiveWindow()) QApplication::alert(&m_window);
}

}  // namespace platform::qt
