#include "platform/qt/QtStaticText.h"

#include <QPainter>

#include "platform/qt/QtText.h"

namespace platform::qt {

int StaticTextFlags(unsigned style) {
    int flags = Qt::TextExpandTabs;
    flags |= (style & StyleCenter) != 0 ? Qt::AlignHCenter : Qt::AlignLeft;
    // A vertically centred text is one line; every other static text wraps at word breaks.
    flags |= (style & StyleVCenter) != 0 ? Qt::AlignVCenter | Qt::TextSingleLine : Qt::AlignTop | Qt::TextWordWrap;
    if ((style & StyleNoPrefix) == 0) flags |= Qt::TextShowMnemonic;
    return flags;
}

QtStaticText::QtStaticText(const ControlTemplate& control, CDialog& dialog, const QFont& boldFont, QWidget* parent)
    : QLabel(ToQString(control.text), parent),
      m_id(control.id),
      m_flags(StaticTextFlags(control.style)),
      m_dialog(dialog),
      m_boldFont(boldFont) {
    setTextFormat(Qt::PlainText);
}

ControlLook QtStaticText::AskLook() {
    ControlLook look;
    m_dialog.DispatchCtlColor(m_id, look);
    return look;
}

QColor QtStaticText::TextColor(const ControlLook& look) const {
    if (!isEnabled()) return palette().color(QPalette::Disabled, QPalette::WindowText);
    if (look.customColor) return {look.textColor.r, look.textColor.g, look.textColor.b};
    return palette().color(QPalette::Active, QPalette::WindowText);
}

// The background stays as the window draws it; only the text is painted here.
void QtStaticText::paintEvent(QPaintEvent* /*event*/) {
    ControlLook look = AskLook();
    QPainter painter(this);
    painter.setFont(look.bold ? m_boldFont : font());
    painter.setPen(TextColor(look));
    painter.drawText(contentsRect(), m_flags, text());
}

}  // namespace platform::qt
