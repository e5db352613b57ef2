// Top-level windows of an X11 display, and notices to them as client messages.
// The display is opened for the length of one operation; without one there are no windows.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/TopLevelWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {

namespace {

constexpr std::size_t kTitleChars = 99;   // as a title buffer of 100 characters holds
constexpr long kTitleReadLongs = 100;     // 400 bytes: 99 characters of up to 4 bytes each
constexpr long kIconicState = 3;          // ICCCM WM_STATE of a minimised window

int IgnoreError(Display*, XErrorEvent*) { return 0; }

// A window may go away while we look at it; such errors are ignored, not fatal.
class XConnection {
public:
    XConnection() {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0') return;
        m_display = XOpenDisplay(name);
        if (m_display != nullptr) m_previousHandler = XSetErrorHandler(IgnoreError);
    }
    ~XConnection() {
        if (m_display == nullptr) return;
        XSync(m_display, False);
        XSetErrorHandler(m_previousHandler);
        XCloseDisplay(m_display);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    Display* display() const { return m_display; }
    Atom AtomNamed(const char* name) const { return XInternAtom(m_display, name, False); }

private:
    Display* m_display = nullptr;
    XErrorHandler m_previousHandler = nullptr;
};

struct Property {
    Atom type = 0;
    int format = 0;
    std::vector<unsigned char> bytes;  // format 8
    std::vector<long> longs;           // format 32, as Xlib hands them out
};

Property ReadProperty(Display* display, Window window, Atom name, long maxLongs) {
    Property property;
    unsigned char* data = nullptr;
    unsigned long count = 0, after = 0;
    if (XGetWindowProperty(display, window, name, 0, maxLongs, False, AnyPropertyType, &property.type,
                           &property.format, &count, &after, &data) != Success) {
        return {};
    }
    if (data != nullptr && property.format == 8) property.bytes.assign(data, data + count);
    if (data != nullptr && property.format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        property.longs.assign(values, values + count);
    }
    if (data != nullptr) XFree(data);
    return property;
}

std::string Latin1ToUtf8(const std::vector<unsigned char>& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

// The first 99 characters of a UTF-8 text, never cutting a character in two.
std::string FirstCharacters(const std::string& text, std::size_t characters) {
    std::size_t end = 0;
    for (std::size_t counted = 0; end < text.size() && counted < characters; ++counted) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

std::string ReadTitle(const XConnection& x, Window window) {
    Property name = ReadProperty(x.display(), window, x.AtomNamed("_NET_WM_NAME"), kTitleReadLongs);
    std::string title(name.bytes.begin(), name.bytes.end());
    if (title.empty()) {
        Property legacy = ReadProperty(x.display(), window, XA_WM_NAME, kTitleReadLongs);
        title = legacy.type == XA_STRING ? Latin1ToUtf8(legacy.bytes)
                                         : std::string(legacy.bytes.begin(), legacy.bytes.end());
    }
    return FirstCharacters(title, kTitleChars);
}

int MapState(Display* display, Window window) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return IsUnmapped;
    return attributes.map_state;
}

// The child of the root window that holds the client: the window manager's frame, or the
// client itself when it is not reparented.
Window FrameOf(Display* display, Window client) {
    Window window = client;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return window;
        if (children != nullptr) XFree(children);
        if (parent == root || parent == 0) return window;
        window = parent;
    }
}

bool IsIconic(const XConnection& x, Window client) {
    Atom wmState = x.AtomNamed("WM_STATE");
    Property state = ReadProperty(x.display(), client, wmState, 2);
    return state.type == wmState && !state.longs.empty() && state.longs[0] == kIconicState;
}

// A managed client counts while it is mapped, its frame is shown, or it is minimised.
bool IsClientVisible(const XConnection& x, Window client) {
    Display* display = x.display();
    return MapState(display, client) != IsUnmapped ||
           MapState(display, FrameOf(display, client)) == IsViewable || IsIconic(x, client);
}

// The window manager's list of its clients, bottom to top. False when no window manager keeps one.
bool ReadManagedClientsBottomUp(const XConnection& x, Window root, std::vector<Window>& clients) {
    Property list = ReadProperty(x.display(), root, x.AtomNamed("_NET_CLIENT_LIST_STACKING"), 1L << 20);
    if (list.type != XA_WINDOW) return false;
    clients.assign(list.longs.begin(), list.longs.end());
    return true;
}

std::vector<Window> RootChildrenBottomUp(Display* display, Window root) {
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0) return {};
    std::vector<Window> windows(children, children + count);
    if (children != nullptr) XFree(children);
    return windows;
}

}  // namespace

std::vector<TopLevelWindow> TopLevelWindowsTopDown() {
    XConnection x;
    if (x.display() == nullptr) return {};
    Window root = DefaultRootWindow(x.display());
    std::vector<Window> windows;
    bool managed = ReadManagedClientsBottomUp(x, root, windows);
    if (!managed) windows = RootChildrenBottomUp(x.display(), root);
    std::reverse(windows.begin(), windows.end());

    std::vector<TopLevelWindow> result;
    for (Window window : windows) {
        bool visible = managed ? IsClientVisible(x, window) : MapState(x.display(), window) == IsViewable;
        result.push_back({window, visible, ReadTitle(x, window)});
    }
    return result;
}

void PostWindowMessage(WindowRef window, const WindowNotice& notice) {
    XConnection x;
    if (x.display() == nullptr) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = x.AtomNamed(notice.channel.c_str());
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(notice.message);
    event.xclient.data.l[1] = static_cast<long>(notice.wParam);
    event.xclient.data.l[2] = static_cast<long>(notice.lParam);
    XSendEvent(x.display(), window, False, NoEventMask, &event);
    XFlush(x.display());
}

}  // namespace platform
