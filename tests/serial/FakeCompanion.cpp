// Stands in for the companion serial test program under X11: shows a top-level window with
// the title it is given and prints every client message that reaches the window, one line
// each: "<message type> <l0> <l1> <l2>". It prints "ready <window>" once the window is up.
//   FakeCompanion [--unmapped] [--net-name] <title>
// --unmapped leaves the window hidden; --net-name also sets the UTF-8 _NET_WM_NAME.
#include <cstdio>
#include <cstring>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

void SetNetWmName(Display* display, Window window, const std::string& title) {
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

void WaitUntilMapped(Display* display, Window window) {
    XEvent event;
    do {
        XWindowEvent(display, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
}

void PrintClientMessages(Display* display) {
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage) continue;
        char* type = XGetAtomName(display, event.xclient.message_type);
        std::printf("%s %ld %ld %ld\n", type != nullptr ? type : "?", event.xclient.data.l[0],
                    event.xclient.data.l[1], event.xclient.data.l[2]);
        std::fflush(stdout);
        if (type != nullptr) XFree(type);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool mapped = true, netName = false;
    std::string title;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--unmapped") == 0) mapped = false;
        else if (std::strcmp(argv[i], "--net-name") == 0) netName = true;
        else title = argv[i];
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 120, 40, 0, 0, 0);
    XSelectInput(display, window, StructureNotifyMask);
    XStoreName(display, window, title.c_str());
    if (netName) SetNetWmName(display, window, title);
    if (mapped) {
        XMapWindow(display, window);
        WaitUntilMapped(display, window);
    }
    XSync(display, False);
    std::printf("ready %lu\n", window);
    std::fflush(stdout);
    PrintClientMessages(display);
}
