#pragma once
// What a dialog may do while its window paints. The window backend makes one PaintContext for
// each paint of the window (between its begin and end of painting) and hands it to the
// dialog's paint handler: EventKind::Paint with lParam = PaintContext*.
#include <cstddef>
#include <vector>

#include "platform/Dialog.h"

namespace platform {

// A rectangle in pixels; right and bottom lie just outside it, as in a Windows RECT.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// A picture of 24-bit colour pixels, row after row from the top left corner.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;  // width * height

    Picture() = default;
    Picture(int w, int h, Color fill) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
    bool Empty() const { return width <= 0 || height <= 0; }
    Color& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    const Color& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

class PaintContext {
public:
    virtual ~PaintContext() = default;

    virtual bool IsMinimized() const = 0;
    // The system colour of button faces, which dialogs have as their background.
    virtual Color ButtonFaceColor() const = 0;
    // Bitmap resource `resourceId` of the program (e.g. 139), loaded afresh; empty when it cannot
    // be loaded.
    virtual Picture LoadPicture(int resourceId) = 0;
    // A control's rectangle in the window's client coordinates; all zero when there is none.
    virtual Rect DlgItemClientRect(int id) const = 0;
    virtual void HideDlgItem(int id) = 0;
    // Copies the whole picture into `target` (client coordinates), stretched and smoothed the
    // way halftone stretching does it.
    virtual void DrawStretched(const Picture& picture, const Rect& target) = 0;

    // For the minimised window: its client area, the system's icon size, and drawing the
    // application's icon (icon 128) with its top left corner at (left, top) after the
    // background under the icon has been erased.
    virtual Size ClientSize() const = 0;
    virtual Size IconSize() const = 0;
    virtual void DrawMinimizedIcon(int left, int top) = 0;
};

}  // namespace platform
