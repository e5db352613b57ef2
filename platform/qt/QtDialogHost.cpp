#include "platform/qt/QtDialogHost.h"

#include <QApplication>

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

// Whether the control itself is shown, also before its window first appears.
bool QtDialogHost::IsDlgItemVisible(int id) const {
    QWidget* control = m_window.Control(id);
    return control != nullptr && control->isVisibleTo(&m_window);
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

}  // namespace platform::qt
