#pragma once
// What the dialog may do while its Qt window paints: a painter on the window, the controls.
#include <QPainter>

#include "platform/Paint.h"

namespace platform::qt {

class QtDialogWindow;

class QtPaintContext : public PaintContext {
public:
    QtPaintContext(QtDialogWindow& window, QPainter& painter) : m_window(window), m_painter(painter) {}

    bool IsMinimized() const override;
    Color ButtonFaceColor() const override;
    Picture LoadPicture(int resourceId) override;
    Rect DlgItemClientRect(int id) const override;
    void HideDlgItem(int id) override;
    void DrawStretched(const Picture& picture, const Rect& target) override;
    Size ClientSize() const override;
    Size IconSize() const override;
    void DrawMinimizedIcon(int left, int top) override;

private:
    QtDialogWindow& m_window;
    QPainter& m_painter;
};

}  // namespace platform::qt
