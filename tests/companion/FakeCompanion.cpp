// Stands in for the companion serial test program under X11: shows a top-level window with
// the title it is given and prints every client message that reaches the window, one line
// each: "<message type> <l0> <l1> <l2>". It prints "ready <window>" once the window is up.
//   FakeCompanion [--unmapped] [--net-name] [--hold PATH] <title>
// --unmapped leaves the window hidden; --net-name also sets the UTF-8 _NET_WM_NAME.
// --hold PATH holds that serial port open and locked, as the companion holds its port: it lets
// the port go on 1001 and takes it again on 1002, and ends those lines with " released",
// " taken", " busy" (someone else holds the port) or " gone" (it cannot be opened).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

constexpr long kReleasePort = 1001;
constexpr long kPortFree = 1002;

std::string g_heldPath;
int g_heldPort = -1;

// Open and locked for this process alone, as the updater itself takes a port; -1 when the
// port cannot be opened, -2 when someone else has it.
int TakePort(const std::string& path) {
    int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        fd = -2;
    }
    return fd;
}

// What a holding companion does with a notice; the words that end its line.
const char* ServeHeldPort(long code) {
    if (g_heldPath.empty()) return "";
    if (code == kReleasePort && g_heldPort >= 0) {
        close(g_heldPort);
        g_heldPort = -1;
        return " released";
    }
    if (code == kPortFree && g_heldPort < 0) {
        g_heldPort = TakePort(g_heldPath);
        return g_heldPort >= 0 ? " taken" : g_heldPort == -2 ? " busy" : " gone";
    }
    return "";
}

void PrintClientMessages(Display* display) {
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage) continue;
        char* type = XGetAtomName(display, event.xclient.message_type);
        const char* held = ServeHeldPort(event.xclient.data.l[1]);  // l[0] is the message number
        std::printf("%s %ld %ld %ld%s\n", type != nullptr ? type : "?", event.xclient.data.l[0],
                    event.xclient.data.l[1], event.xclient.data.l[2], held);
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
        else if (std::strcmp(argv[i], "--hold") == 0 && i + 1 < argc) g_heldPath = argv[++i];
        else title = argv[i];
    }
    if (!g_heldPath.empty() && (g_heldPort = TakePort(g_heldPath)) < 0) return 1;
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
