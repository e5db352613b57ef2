#pragma once
// Top-level windows of the desktop, for notices to other programs.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Dialog.h"

namespace platform {

using WindowRef = std::uintptr_t;

struct TopLevelWindow {
    WindowRef handle;
    bool visible;
    std::string title;  // as read into a buffer of 100 characters: at most 99
};

// A notice for another program's window. The channel is the name that both programs know such
// notices by: X11 sends it as the client message's type; Windows needs the message number only.
struct WindowNotice {
    std::string channel;
    unsigned message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

// From the top of the stacking order down. Empty where there is no desktop.
std::vector<TopLevelWindow> TopLevelWindowsTopDown();
// Posts a notice to another program's window; failures are ignored.
void PostWindowMessage(WindowRef window, const WindowNotice& notice);

// The desktop that notices to other programs go through. Tests put in one of their own.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual std::vector<TopLevelWindow> TopLevelWindowsTopDown() = 0;
    virtual void PostWindowMessage(WindowRef window, const WindowNotice& notice) = 0;
};

// The two functions above.
Desktop& SystemDesktop();
// A test seam: tests put in a desktop of fake windows; nullptr puts the system desktop back.
Desktop& CurrentDesktop();
void SetDesktop(Desktop* desktop);

}  // namespace platform
