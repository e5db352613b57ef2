#pragma once
// What a dialog may do while its Win32 window paints: the drawing context between BeginPaint
// and EndPaint, the window and its controls.
#include "platform/Paint.h"
#include "platform/win32/Win32.h"

namespace platform::win32 {

class Win32PaintContext : public PaintContext {
public:
    // Begins painting the window; the destructor ends it.
    explicit Win32PaintContext(HWND window);
    ~Win32PaintContext() override;
    Win32PaintContext(const Win32PaintContext&) = delete;
    Win32PaintContext& operator=(const Win32PaintContext&) = delete;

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
    HWND m_window;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};

}  // namespace platform::win32
