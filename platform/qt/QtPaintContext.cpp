#include "platform/qt/QtPaintContext.h"

#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtPictures.h"

namespace platform::qt {

bool QtPaintContext::IsMinimized() const { return m_window.isMinimized(); }

// A dialog's background is the button-face colour on Windows; on Qt it is the window colour.
Color QtPaintContext::ButtonFaceColor() const {
    QColor background = m_window.palette().color(QPalette::Window);
    return {static_cast<std::uint8_t>(background.red()), static_cast<std::uint8_t>(background.green()),
            static_cast<std::uint8_t>(background.blue())};
}

Picture QtPaintContext::LoadPicture(int resourceId) { return LoadBitmapResource(resourceId); }

// The controls are children of the window, so their geometry is in client coordinates.
Rect QtPaintContext::DlgItemClientRect(int id) const {
    QWidget* control = m_window.Control(id);
    if (control == nullptr) return {};
    QRect geometry = control->geometry();
    return {geometry.left(), geometry.top(), geometry.left() + geometry.width(), geometry.top() + geometry.height()};
}

void QtPaintContext::HideDlgItem(int id) {
    QWidget* control = m_window.Control(id);
    if (control != nullptr && control->isVisibleTo(&m_window)) control->hide();
}

// Qt's smooth scaling averages the pixels that fall together, as halftone stretching does.
void QtPaintContext::DrawStretched(const Picture& picture, const Rect& target) {
    if (picture.Empty() || target.Width() <= 0 || target.Height() <= 0) return;
    QImage stretched =
        ToImage(picture).scaled(target.Width(), target.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_painter.drawImage(QPoint(target.left, target.top), stretched);
}

Size QtPaintContext::ClientSize() const { return {m_window.width(), m_window.height()}; }

Size QtPaintContext::IconSize() const { return {32, 32}; }

// Window managers show a minimised window's icon themselves; this draws it should Qt paint.
void QtPaintContext::DrawMinimizedIcon(int left, int top) {
    m_painter.fillRect(QRect(QPoint(left, top), QSize(32, 32)), m_window.palette().color(QPalette::Window));
    m_painter.drawPixmap(left, top, ApplicationIcon().pixmap(32, 32));
}

}  // namespace platform::qt
