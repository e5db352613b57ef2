/*
 * A label that ShowAsLink turns into a link. Mouse handlers pass through ReportMouse, which drops
 * positions off the link, and Report then notifies the dialog under the control's id.
 */
#include "platform/qt/QtLinkText.h"

#include <QFocusEvent>
#include <QMouseEvent>

#include "platform/qt/QtText.h"

namespace platform::qt {

QtLinkText::QtLinkText(const ControlTemplate& control, CDialog& dialog, QWidget* parent)
    : QLabel(ToQString(control.text), parent), m_id(control.id), m_dialog(dialog) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::ClickFocus);
}

// Underlined in the desktop's link colour, over the window's own background.
void QtLinkText::ShowAsLink() {
    m_isLink = true;
    QFont linkFont = font();
    linkFont.setUnderline(true);
    setFont(linkFont);
    QPalette linkPalette = palette();
    // The label draws its text in the WindowText colour, so the link colour is copied there.
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
    setPalette(linkPalette);
    // Without tracking, moves arrive only while a button is held, and the pointer would not change
    // on hovering.
    setMouseTracking(true);
}

// The link is the text itself, not the empty rest of the control.
bool QtLinkText::OnLink(const QPointF& position) const {
    QFontMetrics metrics(font());
    // Text 80 pixels wide in a 200-pixel control gives a link 80 pixels wide; longer text is cut
    // to the control by the intersection below.
    QRect link(contentsRect().topLeft(), QSize(metrics.horizontalAdvance(text()), metrics.height()));
    return m_isLink && link.intersected(contentsRect()).contains(position.toPoint());
}

void QtLinkText::mousePressEvent(QMouseEvent* event) {
    bool left = event->button() == Qt::LeftButton;
    ReportMouse(event, left ? NotifyCode::LinkLeftButtonDown : NotifyCode::LinkOtherEvent);
}

void QtLinkText::mouseReleaseEvent(QMouseEvent* event) { ReportMouse(event, NotifyCode::LinkOtherEvent); }

// Qt sends this in place of the second press, so a double click reports LinkLeftButtonDown only
// once.
void QtLinkText::mouseDoubleClickEvent(QMouseEvent* event) { ReportMouse(event, NotifyCode::LinkOtherEvent); }

void QtLinkText::mouseMoveEvent(QMouseEvent* event) {
    if (m_isLink) setCursor(OnLink(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    ReportMouse(event, NotifyCode::LinkOtherEvent);
}

void QtLinkText::ReportMouse(QMouseEvent* event, NotifyCode code) {
    // Accepted even off the link, so the event does not go on to the parent window.
    event->accept();
    if (OnLink(event->position())) Report(code);
}

void QtLinkText::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    Report(NotifyCode::FocusGained);
}

void QtLinkText::Report(NotifyCode code) {
    // The range covers the whole text, from 0 to its length in bytes of the converted string, not
    // in QString units.
    Notification notification{code, 0, static_cast<int>(ToStdString(text()).size())};
    m_dialog.DispatchNotify(m_id, notification);
}

}  // namespace platform::qt
