// The companion notices on a real X server (a private Xvfb), received by fake companions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/TopLevelWindows.h"
#include "tests/serial/ChildProcess.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogHost.h"
#include "tests/support/TestFolder.h"
#include "update/UpdateSession.h"
#include "tests/support/TestProgram.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

class CompanionOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!PrivateXServer::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        server = std::make_unique<PrivateXServer>();
        ASSERT_TRUE(server->Running());
        // With a null name Xlib takes the display from DISPLAY, so the private server has to be
        // running before this call.
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a skip or a failed assertion in SetUp, when display is still
        // null. The connection is closed before the server ends, because Xlib ends the program
        // when it finds its server gone.
        if (display != nullptr) XCloseDisplay(display);
        server.reset();
    }

    Atom AtomNamed(const char* name) { return XInternAtom(display, name, False); }

    // A parent of 0 means the root window. The window starts unmapped, so a test that wants it
    // shown has to map it.
    Window CreateWindow(const std::string& wmName, Window parent = 0) {
        Window window = XCreateSimpleWindow(display, parent != 0 ? parent : DefaultRootWindow(display),
                                            0, 0, 50, 50, 0, 0, 0);
        XStoreName(display, window, wmName.c_str());
        return window;
    }
    void SetNetWmName(Window window, const std::string& title) {
        XChangeProperty(display, window, AtomNamed("_NET_WM_NAME"), AtomNamed("UTF8_STRING"), 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()),
                        static_cast<int>(title.size()));
    }
    // For format 32, Xlib expects an array of long even where a long has 64 bits, hence the
    // element type.
    void SetLongs(Window window, Atom property, Atom type, std::vector<long> values) {
        XChangeProperty(display, window, property, type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
    }
    // What the walk reports for the given windows, in the walk's order.
    std::vector<platform::TopLevelWindow> WalkOver(const std::vector<Window>& ours) {
        // The walk does not use this display connection, so the server must have carried out the
        // requests made here before it looks. Windows that are not the test's own are filtered out
        // below.
        XSync(display, False);
        std::vector<platform::TopLevelWindow> found;
        for (const platform::TopLevelWindow& window : platform::TopLevelWindowsTopDown()) {
            if (std::find(ours.begin(), ours.end(), window.handle) != ours.end()) found.push_back(window);
        }
        return found;
    }
    // Ends a fake companion's report: every message the product sent before is ahead of it.
    void SendMarker(Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = AtomNamed("_TEST_MARKER");
        event.xclient.format = 32;
        // With an empty event mask the server delivers the event to the client that created the
        // window, here the fake companion's process.
        XSendEvent(display, window, False, NoEventMask, &event);
        XSync(display, False);
    }

    std::unique_ptr<PrivateXServer> server;
    Display* display = nullptr;
};

struct Seen {
    platform::WindowRef handle;
    bool visible;
    std::string title;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Summary(const std::vector<platform::TopLevelWindow>& windows) {
    std::vector<Seen> seen;
    for (const platform::TopLevelWindow& w : windows) seen.push_back({w.handle, w.visible, w.title});
    return seen;
}

// GoogleTest finds this by argument lookup and uses it to print readable windows when a comparison
// fails.
void PrintTo(const Seen& s, std::ostream* out) { *out << s.handle << (s.visible ? " shown " : " hidden ") << s.title; }

// A window manager keeps _NET_CLIENT_LIST_STACKING bottom to top; here the test keeps it.
TEST_F(CompanionOnX11, WalksTheWindowManagersClientsFromTheTop) {
    Window shown = CreateWindow("Shown");
    XMapWindow(display, shown);
    Window minimised = CreateWindow("Quendrel Portwise");  // unmapped by the manager, iconic
    // State 3 is the iconic state. It makes an unmapped window count as visible; Withdrawn below
    // has no such property and is reported as hidden.
    SetLongs(minimised, AtomNamed("WM_STATE"), AtomNamed("WM_STATE"), {3, 0});
    Window withdrawn = CreateWindow("Withdrawn");
    Window frame = CreateWindow("");
    XMapWindow(display, frame);
    Window framed = CreateWindow("WM_NAME is not read", frame);
    SetNetWmName(framed, "Framed \xC3\xBC");
    XMapWindow(display, framed);
    Window hiddenFrame = CreateWindow("");
    Window inHiddenFrame = CreateWindow("In a hidden frame", hiddenFrame);
    // Mapped itself, but inside a frame that never is. It is still expected as visible, so the
    // walk goes by the window's own state and not by its parent's.
    XMapWindow(display, inHiddenFrame);
    SetLongs(DefaultRootWindow(display), AtomNamed("_NET_CLIENT_LIST_STACKING"), XA_WINDOW,
             {long(shown), long(minimised), long(withdrawn), long(framed), long(inHiddenFrame)});

    std::vector<Window> all = {shown, minimised, withdrawn, frame, framed, hiddenFrame, inHiddenFrame};
    // The reverse of the list set above. The two frames are in all but not in the manager's list,
    // so they must not appear.
    EXPECT_EQ(Summary(WalkOver(all)), (std::vector<Seen>{{inHiddenFrame, true, "In a hidden frame"},
                                                         {framed, true, "Framed \xC3\xBC"},
                                                         {withdrawn, false, "Withdrawn"},
                                                         {minimised, true, "Quendrel Portwise"},
                                                         {shown, true, "Shown"}}));
}

// A bare server has no window manager: the root's children, newest on top.
TEST_F(CompanionOnX11, WalksTheRootWindowsChildrenFromTheTopWithoutWindowManager) {
    Window latin1 = CreateWindow("Caf\xE9");
    XMapWindow(display, latin1);
    Window unmapped = CreateWindow("Quendrel Portwise");
    // 18 characters and 102 more make 120. The expected title has 18 and 81, so titles are cut
    // after 99 characters.
    Window longTitle = CreateWindow("Quendrel Portwise " + std::string(102, 'x'));
    XMapWindow(display, longTitle);
    // Mapped, but a child of another window and not of the root, so it must be missing from the
    // result.
    Window inner = CreateWindow("Inside a shown window", longTitle);
    XMapWindow(display, inner);

    std::vector<Window> all = {latin1, unmapped, longTitle, inner};
    // The Latin-1 byte E9 comes back as the UTF-8 pair C3 A9. The unmapped window keeps its place
    // in the order and is only marked hidden.
    EXPECT_EQ(Summary(WalkOver(all)), (std::vector<Seen>{{longTitle, true, "Quendrel Portwise " + std::string(81, 'x')},
                                                         {unmapped, false, "Quendrel Portwise"},
                                                         {latin1, true, "Caf\xC3\xA9"}}));
}

TEST_F(CompanionOnX11, WithoutDisplayThereAreNoWindowsAndPostsGoNowhere) {
    Window window = CreateWindow("Quendrel Portwise");
    XMapWindow(display, window);
    XSync(display, False);
    for (const char* name : {"", ":999"}) {
        // The fixture's connection is already open and stays usable; the change touches only
        // connections opened from here on.
        setenv("DISPLAY", name, 1);
        EXPECT_TRUE(platform::TopLevelWindowsTopDown().empty()) << name;
        platform::PostWindowMessage(window, {"_QUENDREL_WINDOW_MESSAGE", 32869, 1001, 3});
    }
    unsetenv("DISPLAY");
    EXPECT_TRUE(platform::TopLevelWindowsTopDown().empty());
}

TEST_F(CompanionOnX11, APostToAWindowThatIsGoneIsIgnored) {
    Window gone = CreateWindow("Quendrel Portwise");
    Window stays = CreateWindow("Stays");
    XDestroyWindow(display, gone);
    // Makes sure the window is really gone on the server before the post, which does not go
    // through this connection.
    XSync(display, False);
    platform::PostWindowMessage(gone, {"_QUENDREL_WINDOW_MESSAGE", 32869, 1001, 3});  // a fatal X error would end the program here
    EXPECT_EQ(WalkOver({gone, stays}).size(), 1u);
}

// Checks, at the moment of each wait, what the companions have received by then.
class WatchedClock : public FakeClock {
public:
    void Wait(std::uint32_t ms) override {
        // Runs before the wait is counted, so the check sees what was sent before any time has
        // passed.
        if (onWait) onWait();
        FakeClock::Wait(ms);
    }
    std::function<void()> onWait;
};

struct FakeCompanion {
    explicit FakeCompanion(std::vector<std::string> args) : process(WithProgram(std::move(args))) {
        // Waits for the child's line "ready" with its window number, so the window exists before a
        // test goes on. After any other line window stays 0, which the test asserts against.
        std::string ready = process.ReadLine();
        if (ready.starts_with("ready ")) window = std::strtoul(ready.c_str() + 6, nullptr, 10);
    }
    static std::vector<std::string> WithProgram(std::vector<std::string> args) {
        // The program to start goes first, ahead of its arguments.
        args.insert(args.begin(), FAKE_COMPANION);
        return args;
    }
    ChildProcess process;
    Window window = 0;
};

TEST_F(CompanionOnX11, EachShownCompanionIsAskedForThePortAndLaterToldItIsFree) {
    FakeCompanion portwise({"QUENDREL PORTWISE - COM3"});
    FakeCompanion serialTest({"--net-name", "Quendrel Serial Test Program"});
    FakeCompanion hidden({"--unmapped", "Quendrel Portwise"});
    FakeCompanion other({"Terminal"});
    for (FakeCompanion* fake : {&portwise, &serialTest, &hidden, &other}) ASSERT_NE(fake->window, 0u);

    CUpdateSession session{TestSettings(), TestIdentity()};

    WatchedClock clock;
    ScopedClock scoped(clock);
    // The message name, the message number, wParam and lParam, as the fake companion prints them:
    // 1001 asks for the port, here 3.
    const std::string request = "_QUENDREL_WINDOW_MESSAGE 32869 1001 3";
    clock.onWait = [&] {  // the request is out before the wait that gives the companion time
        EXPECT_EQ(portwise.process.ReadLine(), request);
        EXPECT_EQ(serialTest.process.ReadLine(), request);
    };
    session.AskCompanionForPort(3);
    EXPECT_EQ(clock.waits, 1);
    EXPECT_EQ(clock.waited, 1000u);

    session.ReturnPortToCompanion();
    const std::string portFree = "_QUENDREL_WINDOW_MESSAGE 32869 1002 3";
    EXPECT_EQ(portwise.process.ReadLine(), portFree);
    EXPECT_EQ(serialTest.process.ReadLine(), portFree);
    for (FakeCompanion* fake : {&portwise, &serialTest, &hidden, &other}) {
        SendMarker(fake->window);
        // For the hidden window and the other program the marker is the first line after "ready",
        // which proves they were sent nothing. For the two shown companions it follows directly on
        // the free notice, so nothing was sent twice.
        EXPECT_EQ(fake->process.ReadLine(), "_TEST_MARKER 0 0 0");  // and nothing else before it
    }
}

}  // namespace
