// Drives the program's real Win32 window from outside, step by step, as a user would.
// Each step is a word and its arguments; the first failing step ends the run with status 1
// and ends the program too. Texts take \n for a line feed and \\ for a backslash.
// The program is started by the script, since the shipped 32-bit program runs under an
// emulator that a Windows program cannot start; the driver attaches to it.
//
//   attach FILENAME MS         take the program of this file name once it shows a window; one
//                              that shows none within MS hung in its start: the driver ends
//                              with status 3, and the script may start it once more
//   attach-new FILENAME MS     the same, for a program of this file name that was not running
//                              when the step began (a second copy beside a first)
//   window TITLE MS            wait for an enabled window of the program with this title (not
//                              one behind a modal box that is still closing); it becomes
//                              the window that the steps below look at (its place on the
//                              screen is printed)
//   text ID TEXT               the control's text is TEXT
//   wait-text ID TEXT MS       wait until it is
//   print ID                   print the control's text
//   enabled ID 0|1             the control is enabled (1) or disabled (0)
//   visible ID 0|1             the control is visible (1) or hidden (0)
//   checked ID 0|1             the button is checked (1) or not (0)
//                              (these three wait up to 5 s for the state to settle)
//   ports LIST CHECKED         the port buttons that show read LIST (names joined by commas,
//                              in order) and CHECKED is the one checked: the ports that the
//                              test set up, before it presses Begin (a Wine server that
//                              restarted has rebuilt the list from the machine's own ports)
//   click ID                   click the button once it is enabled (up to 5 s)
//   key esc|enter|tab          press the key in the window
//   syscommand N               choose command N of the system menu (16 About, 61536 Close)
//   box CAPTION TEXT ICON MS   wait for a message box, check caption, text and icon
//                              (warning, information, none or any; where the kind of a shown
//                              icon cannot be read, any kind but none passes), then press OK
//   traced-box CAPTION TEXT ICON MS
//                              the same for the box of a failed run, whose text is TEXT (its
//                              separating blank line included) followed by a last line "Trace
//                              of this run: " and the Windows path of a trace in the program's
//                              traces folder (C:\...\Quendrel Systems\ZELT_Update\traces\*.trace)
//   no-box MS                  no message box appears within MS
//   print-box MS               wait for a message box, print it, press OK
//   exit MS                    wait until the program has ended
//   running MS                 the program is still running after MS
//   sleep MS
//   windows                    print the program's visible windows (class, title, enabled)
//   square-pixel ID N X Y COLOR TOL
//                              pixel (X, Y) of an N x N picture drawn into the square as wide
//                              as control ID (hidden or not) shows COLOR (RRGGBB or btnface)
//                              within TOL per channel
//   control-pixel ID X Y COLOR TOL
//                              pixel (X, Y) of the control shows COLOR; X and Y below zero
//                              count from its right and bottom edges
//   bold ID COLOR 0|1          the control's text is drawn in COLOR, in the bold font of the
//                              coloured lines (1) or in the window's font (0)
//   fits ID                    the control's text fits into the control in the window's font
//   mouse ID move|down|up|rdown
//                              the mouse moves, the left button goes down or up, or the right
//                              button goes down, over the start of the control's text
//   focus ID                   the keyboard focus is on the control
//   tooltip ID TEXT MS         the window has a tooltip control with a tool for the control;
//                              with the mouse resting over the control, the tip shown within MS
//                              begins with TEXT (the tip is printed)
//   wait-file PATH MS          wait until the file exists
//
// The checks of what the window shows wait up to 5 s for it to be painted so.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DriverScreen.h"
#include "DriverWindows.h"

#include <commctrl.h>

namespace {

using driver::MessageBoxView;

class Failure {
public:
    explicit Failure(std::string text) : message(std::move(text)) {}
    std::string message;
};

// The program never showed a window: nothing of its own behaviour has been seen yet.
class StartHung : public Failure {
public:
    using Failure::Failure;
};
constexpr int kStartHungStatus = 3;

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return out;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// The last line of a failed run's box names the run's trace by its path, which the run chose.
bool IsTraceLine(const std::string& text) {
    const std::string label = "Trace of this run: ";
    const std::string folder = "\\Quendrel Systems\\ZELT_Update\\traces\\";
    const std::string suffix = ".trace";
    if (text.rfind(label, 0) != 0) return false;
    const std::string path = text.substr(label.size());
    const bool onADrive = path.size() > 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
                          path.compare(1, 2, ":\\") == 0;
    const std::size_t inFolder = path.find(folder);
    return onADrive && inFolder != std::string::npos && path.size() > inFolder + folder.size() + suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           path.find_first_of("\r\n") == std::string::npos &&
           path.find('\\', inFolder + folder.size()) == std::string::npos;
}

// Polls every 20 ms until the condition holds or the time is up.
constexpr DWORD kSettleMs = 5000;

template <class Condition>
bool WaitFor(DWORD ms, Condition condition) {
    DWORD start = GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (GetTickCount() - start >= ms) return false;
        Sleep(20);
    }
}

class Driver {
public:
    ~Driver() {
        if (m_process.hProcess != nullptr) {
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_process.hProcess, 99);
            CloseHandle(m_process.hProcess);
        }
    }

    void Run(const std::vector<std::string>& words);

private:
    std::string Next() {
        if (m_at >= m_words->size()) throw Failure("missing argument");
        return (*m_words)[m_at++];
    }
    int NextInt() { return static_cast<int>(std::strtol(Next().c_str(), nullptr, 0)); }
    DWORD NextMs() { return static_cast<DWORD>(NextInt()); }
    HWND Control(int id) {
        HWND control = GetDlgItem(m_window, id);
        if (control == nullptr) throw Failure("no control " + std::to_string(id));
        return control;
    }

    void Step(const std::string& step);
    void Attach(bool newOnly);
    void Window();
    void Text(bool wait);
    void Flag(const std::string& what);
    void Ports();
    void Click();
    void Key();
    void Box(bool traced);
    void NoBox();
    void PrintBox();
    void Exit();
    void Running();
    void PrintWindows();
    void SquarePixel();
    void ControlPixel();
    void ExpectPixel(POINT at, COLORREF expected, int tolerance, const std::string& what);
    void Bold();
    void Fits();
    void Mouse();
    void Focus();
    void ToolTip();
    HWND FindToolTips() const;
    void WaitFile();
    COLORREF NextColor();
    MessageBoxView FindMessageBox();
    MessageBoxView WaitForMessageBox(DWORD ms);

    const std::vector<std::string>* m_words = nullptr;
    std::size_t m_at = 0;
    PROCESS_INFORMATION m_process{};
    HWND m_window = nullptr;
    DWORD m_started = GetTickCount();
};

void Driver::Run(const std::vector<std::string>& words) {
    m_words = &words;
    while (m_at < words.size()) Step(Next());
}

void Driver::Step(const std::string& step) {
    std::printf("- %s (%.1f s)\n", step.c_str(), static_cast<double>(GetTickCount() - m_started) / 1000.0);
    std::fflush(stdout);
    if (step == "attach") Attach(false);
    else if (step == "attach-new") Attach(true);
    else if (step == "window") Window();
    else if (step == "text") Text(false);
    else if (step == "wait-text") Text(true);
    else if (step == "print") std::printf("  %s\n", Escape(driver::ControlText(Control(NextInt()))).c_str());
    else if (step == "enabled" || step == "visible" || step == "checked") Flag(step);
    else if (step == "ports") Ports();
    else if (step == "click") Click();
    else if (step == "key") Key();
    else if (step == "syscommand") PostMessageA(m_window, WM_SYSCOMMAND, static_cast<WPARAM>(NextInt()), 0);
    else if (step == "box") Box(false);
    else if (step == "traced-box") Box(true);
    else if (step == "no-box") NoBox();
    else if (step == "print-box") PrintBox();
    else if (step == "exit") Exit();
    else if (step == "running") Running();
    else if (step == "sleep") Sleep(NextMs());
    else if (step == "windows") PrintWindows();
    else if (step == "square-pixel") SquarePixel();
    else if (step == "control-pixel") ControlPixel();
    else if (step == "bold") Bold();
    else if (step == "fits") Fits();
    else if (step == "mouse") Mouse();
    else if (step == "focus") Focus();
    else if (step == "tooltip") ToolTip();
    else if (step == "wait-file") WaitFile();
    else throw Failure("unknown step " + step);
    std::fflush(stdout);
}

void Driver::Attach(bool newOnly) {
    std::string fileName = Next();
    DWORD ms = NextMs();
    const std::vector<DWORD> before = newOnly ? driver::ProcessesNamed(fileName) : std::vector<DWORD>();
    HWND shown = nullptr;
    bool found = WaitFor(ms, [&] {
        for (DWORD id : driver::ProcessesNamed(fileName)) {
            if (std::find(before.begin(), before.end(), id) != before.end()) continue;
            std::vector<HWND> windows = driver::WindowsOfProcess(id);
            if (!windows.empty()) shown = windows.front();
        }
        return shown != nullptr;
    });
    if (!found) {
        throw StartHung(fileName + " has shown no window within " + std::to_string(ms / 1000) + " s: its start hung");
    }
    m_process.dwThreadId = GetWindowThreadProcessId(shown, &m_process.dwProcessId);
    m_process.hProcess = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, m_process.dwProcessId);
    if (m_process.hProcess == nullptr) throw Failure("cannot open the process of " + fileName);
}

void Driver::Window() {
    std::string title = Unescape(Next());
    DWORD ms = NextMs();
    bool found = WaitFor(ms, [&] {
        for (HWND window : driver::WindowsOfProcess(m_process.dwProcessId)) {
            if (driver::WindowTitle(window) == title) m_window = window;
        }
        // A window behind a modal box is disabled: it is not there for the user until the box has gone.
        return m_window != nullptr && driver::WindowTitle(m_window) == title && IsWindowVisible(m_window) &&
               IsWindowEnabled(m_window);
    });
    if (!found) throw Failure("no window \"" + title + "\"");
    RECT rect = driver::ScreenRect(m_window);
    std::printf("  at %ld,%ld size %ldx%ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void Driver::Text(bool wait) {
    int id = NextInt();
    std::string expected = Unescape(Next());
    DWORD ms = wait ? NextMs() : 0;
    HWND control = Control(id);
    if (!WaitFor(ms, [&] { return driver::ControlText(control) == expected; })) {
        throw Failure("control " + std::to_string(id) + " reads \"" + Escape(driver::ControlText(control)) +
                      "\", not \"" + Escape(expected) + "\"");
    }
}

// States settle within the handler that changes them: a check waits up to 5 s for its value.
void Driver::Flag(const std::string& what) {
    int id = NextInt();
    bool expected = NextInt() != 0;
    HWND control = Control(id);
    auto actual = [&] {
        if (what == "enabled") return IsWindowEnabled(control) != FALSE;
        if (what == "visible") return (GetWindowLongPtrA(control, GWL_STYLE) & WS_VISIBLE) != 0;
        return SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
    };
    if (!WaitFor(kSettleMs, [&] { return actual() == expected; })) {
        throw Failure("control " + std::to_string(id) + (expected ? " is not " : " is ") + what);
    }
}

// The 22 port buttons of the update window.
constexpr int kFirstPortButton = 2001;
constexpr int kPortButtons = 22;

void Driver::Ports() {
    std::string expected = Next();
    std::string expectedChecked = Next();
    std::string shown, checked;
    auto read = [&] {
        shown.clear();
        checked.clear();
        for (int id = kFirstPortButton; id < kFirstPortButton + kPortButtons; ++id) {
            HWND button = GetDlgItem(m_window, id);
            if (button == nullptr || (GetWindowLongPtrA(button, GWL_STYLE) & WS_VISIBLE) == 0) continue;
            std::string name = driver::ControlText(button);
            shown += (shown.empty() ? "" : ",") + name;
            if (SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED) checked += (checked.empty() ? "" : ",") + name;
        }
        return shown == expected && checked == expectedChecked;
    };
    if (!WaitFor(kSettleMs, read)) {
        throw Failure("the port list is \"" + shown + "\" with \"" + checked + "\" checked, not \"" + expected +
                      "\" with \"" + expectedChecked +
                      "\" checked as the test set it up (a Wine server that started again lists the "
                      "machine's ports in place of the test's): Begin is not pressed");
    }
}

void Driver::Click() {
    int id = NextInt();
    HWND control = Control(id);
    if (!WaitFor(kSettleMs, [&] { return IsWindowEnabled(control) != FALSE; })) {
        throw Failure("control " + std::to_string(id) + " is disabled");
    }
    driver::Click(m_window, id);
}

// The key goes where the keyboard focus is, as typed keys do. The window is brought to the
// front first, as a user's click would, since nothing else activates it again under Xvfb.
void Driver::Key() {
    std::string key = Next();
    WPARAM code = key == "esc" ? VK_ESCAPE : key == "enter" ? VK_RETURN : key == "tab" ? VK_TAB : 0;
    if (code == 0) throw Failure("unknown key " + key);
    SetForegroundWindow(m_window);
    HWND focus = nullptr;
    WaitFor(1000, [&] {
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        if (GetGUIThreadInfo(m_process.dwThreadId, &gui)) focus = gui.hwndFocus;
        return focus != nullptr;
    });
    // Wine leaves the focus on the dialog itself after a nested box; a user would click a control.
    if (focus == nullptr || !IsChild(m_window, focus)) focus = driver::FirstTabStop(m_window);
    if (focus == nullptr) throw Failure("no control can take the keyboard focus");
    PostMessageA(focus, WM_KEYDOWN, code, 1);
    PostMessageA(focus, WM_KEYUP, code, static_cast<LPARAM>(0xC0000001u));
}

MessageBoxView Driver::FindMessageBox() {
    for (HWND window : driver::WindowsOfProcess(m_process.dwProcessId)) {
        MessageBoxView view = driver::ReadMessageBox(window);
        if (view.window != nullptr) return view;
    }
    return {};
}

MessageBoxView Driver::WaitForMessageBox(DWORD ms) {
    MessageBoxView view;
    WaitFor(ms, [&] { return (view = FindMessageBox()).window != nullptr; });
    return view;
}

void Driver::Box(bool traced) {
    std::string caption = Unescape(Next());
    std::string text = Unescape(Next());
    std::string icon = Next();
    MessageBoxView view = WaitForMessageBox(NextMs());
    if (view.window == nullptr) throw Failure("no message box \"" + Escape(text) + "\"");
    std::printf("  [%s] \"%s\" (%s)\n", view.caption.c_str(), Escape(view.text).c_str(), view.icon.c_str());
    if (view.caption != caption) throw Failure("caption is \"" + view.caption + "\", not \"" + caption + "\"");
    const bool textMatches = traced ? view.text.rfind(text, 0) == 0 && IsTraceLine(view.text.substr(text.size()))
                                    : view.text == text;
    if (!textMatches) {
        throw Failure("text is \"" + Escape(view.text) + "\", not \"" + Escape(text) +
                      (traced ? "\" followed by \"Trace of this run: \" and the path of the run's trace" : "\""));
    }
    bool iconMatches = icon == "any" || view.icon == icon || (icon != "none" && view.icon == "icon");
    if (!iconMatches) throw Failure("icon is " + view.icon + ", not " + icon);
    driver::Click(view.window, IDOK);
}

void Driver::NoBox() {
    MessageBoxView view = WaitForMessageBox(NextMs());
    if (view.window != nullptr) throw Failure("unexpected message box \"" + Escape(view.text) + "\"");
}

void Driver::PrintBox() {
    MessageBoxView view = WaitForMessageBox(NextMs());
    if (view.window == nullptr) throw Failure("no message box");
    std::printf("  [%s] \"%s\" (%s)\n", view.caption.c_str(), Escape(view.text).c_str(), view.icon.c_str());
    driver::Click(view.window, IDOK);
}

void Driver::Exit() {
    if (WaitForSingleObject(m_process.hProcess, NextMs()) != WAIT_OBJECT_0) throw Failure("the program is still running");
}

void Driver::Running() {
    if (WaitForSingleObject(m_process.hProcess, NextMs()) != WAIT_TIMEOUT) throw Failure("the program has ended");
}

void Driver::PrintWindows() {
    for (HWND window : driver::WindowsOfProcess(m_process.dwProcessId)) {
        std::printf("  %s \"%s\"%s\n", driver::ClassOf(window).c_str(), driver::WindowTitle(window).c_str(),
                    IsWindowEnabled(window) ? "" : " (disabled)");
    }
}

COLORREF Driver::NextColor() {
    std::string name = Next();
    COLORREF color = 0;
    if (!driver::ParseColor(name, color)) throw Failure("no colour " + name);
    return color;
}

void Driver::ExpectPixel(POINT at, COLORREF expected, int tolerance, const std::string& what) {
    COLORREF shown = 0;
    if (!WaitFor(kSettleMs, [&] { return driver::ColorsNear(shown = driver::ScreenPixel(at), expected, tolerance); })) {
        throw Failure(what + " shows " + driver::ColorName(shown) + ", not " + driver::ColorName(expected));
    }
}

// The centre of the picture's pixel, scaled as stretching scales it.
void Driver::SquarePixel() {
    HWND control = Control(NextInt());
    int size = NextInt(), x = NextInt(), y = NextInt();
    COLORREF expected = NextColor();
    RECT square = driver::ScreenRect(control);
    int side = square.right - square.left;
    POINT at{square.left + (2 * x + 1) * side / (2 * size), square.top + (2 * y + 1) * side / (2 * size)};
    ExpectPixel(at, expected, NextInt(), "picture pixel " + std::to_string(x) + "," + std::to_string(y));
}

void Driver::ControlPixel() {
    HWND control = Control(NextInt());
    int x = NextInt(), y = NextInt();
    COLORREF expected = NextColor();
    RECT rect = driver::ScreenRect(control);
    POINT at{x < 0 ? rect.right + x : rect.left + x, y < 0 ? rect.bottom + y : rect.top + y};
    ExpectPixel(at, expected, NextInt(), "control pixel " + std::to_string(x) + "," + std::to_string(y));
}

// The ink of the text spans about as wide as the text in the bold font, or in the window's.
void Driver::Bold() {
    HWND control = Control(NextInt());
    COLORREF color = NextColor();
    bool bold = NextInt() != 0;
    int spanned = 0, boldWidth = 0, normalWidth = 0;
    auto matches = [&] {
        std::string text = driver::ControlText(control);
        driver::InkSpan ink = driver::InkOfColor(driver::ScreenRect(control), color, 48);
        spanned = ink.end - ink.first;
        boldWidth = driver::TextExtent(text, "Microsoft Sans Serif", 9, FW_BOLD).cx;
        normalWidth = driver::TextExtent(text, "MS Shell Dlg", 8, FW_NORMAL).cx;
        if (text.empty() || ink.pixels < 20) return false;
        return (std::abs(spanned - boldWidth) < std::abs(spanned - normalWidth)) == bold;
    };
    if (!WaitFor(kSettleMs, matches)) {
        throw Failure("ink of " + driver::ColorName(color) + " spans " + std::to_string(spanned) + " pixels; bold " +
                      std::to_string(boldWidth) + ", normal " + std::to_string(normalWidth));
    }
}

void Driver::Fits() {
    HWND control = Control(NextInt());
    std::string text = driver::ControlText(control);
    SIZE needed = driver::TextExtent(text, "MS Shell Dlg", 8, FW_NORMAL);
    RECT client{};
    GetClientRect(control, &client);
    std::printf("  \"%s\" needs %ld x %ld of %ld x %ld\n", Escape(text).c_str(), needed.cx, needed.cy, client.right,
                client.bottom);
    if (needed.cx > client.right || needed.cy > client.bottom) throw Failure("the text does not fit");
}

// Mouse messages go straight to the control, at a point on its first characters.
void Driver::Mouse() {
    HWND control = Control(NextInt());
    std::string what = Next();
    RECT client{};
    GetClientRect(control, &client);
    LPARAM at = MAKELPARAM(4, client.bottom / 2);
    if (what == "move") PostMessageA(control, WM_MOUSEMOVE, 0, at);
    else if (what == "down") PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    else if (what == "up") PostMessageA(control, WM_LBUTTONUP, 0, at);
    else if (what == "rdown") PostMessageA(control, WM_RBUTTONDOWN, MK_RBUTTON, at);
    else throw Failure("unknown mouse event " + what);
}

void Driver::Focus() {
    int id = NextInt();
    HWND expected = Control(id);
    HWND focus = nullptr;
    bool found = WaitFor(kSettleMs, [&] {
        GUITHREADINFO gui{};
        gui.cbSize = sizeof gui;
        focus = GetGUIThreadInfo(m_process.dwThreadId, &gui) ? gui.hwndFocus : nullptr;
        return focus == expected;
    });
    if (!found) throw Failure("the focus is on control " + std::to_string(focus != nullptr ? GetDlgCtrlID(focus) : 0));
}

// The tooltip control that the window owns, among the top-level windows of its class.
HWND Driver::FindToolTips() const {
    HWND tips = nullptr;
    while ((tips = FindWindowExA(nullptr, tips, "tooltips_class32", nullptr)) != nullptr)
        if (GetWindow(tips, GW_OWNER) == m_window) return tips;
    return nullptr;
}

// The mouse rests on the control: the cursor is put there and the control told so. A move
// restarts the tip's delay, so it is told again only every 1.5 s, until the tip shows.
void Driver::ToolTip() {
    HWND control = Control(NextInt());
    std::string expected = Unescape(Next());
    DWORD ms = NextMs();
    HWND tips = nullptr;
    if (!WaitFor(kSettleMs, [&] { return (tips = FindToolTips()) != nullptr; })) throw Failure("no tooltip control");
    if (SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0) == 0) throw Failure("the tooltip control has no tools");
    RECT rect = driver::ScreenRect(control);
    std::string shown;
    DWORD moved = 0;
    bool found = WaitFor(ms, [&] {
        if (moved == 0 || GetTickCount() - moved >= 1500) {
            SetCursorPos(rect.left + 4, (rect.top + rect.bottom) / 2);
            PostMessageA(control, WM_MOUSEMOVE, 0, MAKELPARAM(4, (rect.bottom - rect.top) / 2));
            moved = GetTickCount() | 1;
        }
        shown = driver::ControlText(tips);
        return shown.rfind(expected, 0) == 0;
    });
    std::printf("  tip \"%s\"\n", Escape(shown).c_str());
    if (!found) throw Failure("the tip reads \"" + Escape(shown) + "\", not \"" + Escape(expected) + "...\"");
}

void Driver::WaitFile() {
    std::string path = Next();
    if (!WaitFor(NextMs(), [&] { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; })) {
        throw Failure("no file " + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    Driver driver;
    try {
        driver.Run(words);
    } catch (const StartHung& hung) {
        std::printf("START HUNG: %s\n", hung.message.c_str());
        return kStartHungStatus;
    } catch (const Failure& failure) {
        std::printf("FAIL: %s\n", failure.message.c_str());
        return 1;
    }
    std::printf("PASS\n");
    return 0;
}
