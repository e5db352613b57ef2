#include "platform/qt/QtDialogWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>

#include "platform/Paint.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtPaintContext.h"
#include "platform/qt/QtPictures.h"
#include "platform/qt/QtText.h"

namespace platform::qt {

PostedDialogMessage::PostedDialogMessage(unsigned message_, WParam wParam_, LParam lParam_)
    : QEvent(EventType()), message(message_), wParam(wParam_), lParam(lParam_) {}

QEvent::Type PostedDialogMessage::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QtDialogWindow::QtDialogWindow(CDialog& dialog, const DialogTemplate& layout, QWidget* owner)
    : QDialog(owner),
      m_dialog(dialog),
      m_layout(layout),
      m_base(WindowsBaseUnits(layout.fontPointSize, logicalDpiY())),
      m_dialogFont(DialogFont(layout.fontName, layout.fontPointSize, logicalDpiY(), m_base)),
      m_boldFont(qt::BoldLookFont(logicalDpiY())),
      m_controls(*this, dialog, m_base, m_boldFont, [this](int id) { DispatchCommand(id); }) {
    setFont(m_dialogFont);
    setWindowTitle(ToQString(layout.caption));
    ApplyWindowStyle(owner);
    m_controls.Build(layout.controls);
}

// Fixed size, a title bar with a close box, a minimise box where the layout has one, never a
// maximise box. A window without an owner stands on its own in the task bar.
void QtDialogWindow::ApplyWindowStyle(QWidget* owner) {
    Qt::WindowFlags flags = (m_layout.showInTaskbar || owner == nullptr) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_layout.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    // The window manager shows this icon on the minimised window and in the task bar.
    if (m_layout.showInTaskbar) setWindowIcon(ApplicationIcon());
    setFixedSize(DialogUnitsToPixelsX(m_layout.cx, m_base), DialogUnitsToPixelsY(m_layout.cy, m_base));
}

unsigned QtDialogWindow::StartTimer(unsigned id, unsigned periodMs) {
    if (id == 0) return 0;
    m_timers[id].start(static_cast<int>(periodMs), this);
    return id;
}

void QtDialogWindow::StopTimer(unsigned id) {
    auto found = m_timers.find(id);
    if (found == m_timers.end()) return;
    found->second.stop();
    m_timers.erase(found);
}

void QtDialogWindow::Post(unsigned message, WParam wParam, LParam lParam) {
    QCoreApplication::postEvent(this, new PostedDialogMessage(message, wParam, lParam));
}

void QtDialogWindow::End(int result) {
    m_ended = true;
    m_result = result;
    QDialog::done(result);
}

int QtDialogWindow::RunModalLoop() {
    if (!m_ended) exec();
    return m_result;
}

void QtDialogWindow::DispatchCommand(int id) { m_dialog.Dispatch(EventKind::Command, static_cast<unsigned>(id)); }

// As in a Win32 dialog: the push button with the focus is pressed; without one, the default.
void QtDialogWindow::PressEnter() {
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (button != nullptr && button->isEnabled() && button->isVisible())
        button->click();
    else
        DispatchCommand(m_controls.DefaultCommandId());
}

void QtDialogWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            m_dialog.RequestClose(CloseRequest::EscapeKey);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter: PressEnter(); break;
        default: QDialog::keyPressEvent(event); return;
    }
    event->accept();
}

// The close box asks the dialog; the window never closes itself.
void QtDialogWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!m_ended) m_dialog.RequestClose(CloseRequest::CloseCommand);
}

void QtDialogWindow::customEvent(QEvent* event) {
    if (event->type() != PostedDialogMessage::EventType()) return QDialog::customEvent(event);
    auto* posted = static_cast<PostedDialogMessage*>(event);
    m_dialog.Dispatch(EventKind::Message, posted->message, posted->wParam, posted->lParam);
}

void QtDialogWindow::timerEvent(QTimerEvent* event) {
    for (const auto& [id, timer] : m_timers) {
        if (timer.timerId() != event->timerId()) continue;
        m_dialog.Dispatch(EventKind::Timer, id, id);
        return;
    }
    QDialog::timerEvent(event);
}

void QtDialogWindow::paintEvent(QPaintEvent* /*event*/) { PaintWindow(); }

// The dialog paints over the window's background, under the controls.
void QtDialogWindow::PaintWindow() {
    QPainter painter(this);
    QtPaintContext context(*this, painter);
    m_dialog.DispatchPaint(context);
}

}  // namespace platform::qt
