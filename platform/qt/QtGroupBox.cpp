/*
 * Paints the frame first, then clears a gap in it and writes the title there.
 */
#include "platform/qt/QtGroupBox.h"

#include <QPainter>

namespace platform::qt {

void QtGroupBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QFontMetrics metrics = fontMetrics();
    int lineTop = metrics.height() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    // The one-pixel pen draws the far edges at x + width and y + height, so one is subtracted to
    // keep them inside the widget.
    painter.drawRect(QRect(0, lineTop, width() - 1, height() - lineTop - 1));

    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
    QRect titleRect = metrics.boundingRect(QRect(0, 0, width(), height()), flags, title());
    titleRect.translate(metrics.averageCharWidth(), 0);
    painter.fillRect(titleRect.adjusted(-2, 0, 2, 0), palette().color(QPalette::Window));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(titleRect, flags, title());
}

}  // namespace platform::qt
