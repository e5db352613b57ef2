/*
 * Finds another process's windows and reads or works them through window handles and messages. The
 * path runs from a file name to process ids, from an id to its visible top-level windows, and from
 * a window to its message box contents. The enumeration callbacks fill a struct on the caller's
 * stack, passed by address as LPARAM; this works because the enumeration ends before the caller
 * goes on.
 */
#include "DriverWindows.h"

#include <algorithm>
#include <cstring>

#include <tlhelp32.h>

namespace driver {

namespace {

struct ProcessWindows {
    DWORD processId;
    std::vector<HWND> windows;
};

// Returning TRUE keeps the enumeration going, also after a match, so the list keeps the order in
// which the system hands out the windows.
BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ProcessWindows*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) search->windows.push_back(window);
    return TRUE;
}

struct ChildStatics {
    std::vector<HWND> texts;
    HWND icon = nullptr;
};

// Sorts a box's static controls into its icon and its texts. A hidden icon control counts as
// neither, and statics without text are passed over, so they don't disturb the count of texts in
// ReadMessageBox.
BOOL CALLBACK CollectStatic(HWND child, LPARAM context) {
    auto* statics = reinterpret_cast<ChildStatics*>(context);
    if (ClassOf(child) != "Static") return TRUE;
    LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
    // The static type is a number in the low bits, not a set of flags: SS_ICON is 3, which shares
    // bits with SS_CENTER (1) and SS_RIGHT (2), so the masked value must be compared whole.
    if ((style & SS_TYPEMASK) == SS_ICON) {
        if ((style & WS_VISIBLE) != 0) statics->icon = child;
    } else if (!WindowTitle(child).empty()) {
        statics->texts.push_back(child);
    }
    return TRUE;
}

// Both programs load the system's icons from the same place, so their pictures are equal
// even where their handles differ: compare them drawn.
std::vector<unsigned char> IconPixels(HICON icon) {
    std::vector<unsigned char> pixels(32 * 32 * 4);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The white ground gives transparent parts the same bytes in every picture, and leaves all
    // bytes 255 when nothing is drawn, which IconName tests for.
    PatBlt(memory, 0, 0, 32, 32, WHITENESS);
    DrawIconEx(memory, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    GdiFlush();
    std::memcpy(pixels.data(), bits, pixels.size());
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Names the icon by drawing it and comparing its bytes with the system's four message icons drawn
// the same way. The blank test has to come before that comparison, or an undrawn icon would end as
// "other".
std::string IconName(HWND iconControl) {
    if (iconControl == nullptr) return "none";
    auto icon = reinterpret_cast<HICON>(SendMessageA(iconControl, STM_GETICON, 0, 0));
    if (icon == nullptr) return "none";
    std::vector<unsigned char> shown = IconPixels(icon);
    // Wine draws no icon of another process: a shown icon of unknown kind.
    if (std::all_of(shown.begin(), shown.end(), [](unsigned char c) { return c == 255; })) return "icon";
    const struct {
        LPCSTR id;
        const char* name;
    } kinds[] = {{IDI_WARNING, "warning"}, {IDI_INFORMATION, "information"}, {IDI_QUESTION, "question"},
                 {IDI_ERROR, "error"}};
    for (const auto& kind : kinds) {
        // Icons from LoadIconA with a null instance are shared by the system, so they are not
        // destroyed here.
        if (IconPixels(LoadIconA(nullptr, kind.id)) == shown) return kind.name;
    }
    return "other";
}

}  // namespace

// Compares names without regard to case. The result is empty both when no process matches and when
// the snapshot fails.
std::vector<DWORD> ProcessesNamed(const std::string& fileName) {
    std::vector<DWORD> found;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32 entry{};
    // Process32First fails unless the structure's size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, fileName.c_str()) == 0) found.push_back(entry.th32ProcessID);
    }
    CloseHandle(snapshot);
    return found;
}

std::vector<HWND> WindowsOfProcess(DWORD processId) {
    ProcessWindows search{processId, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

// The reported length leaves out the terminator and may exceed the real one, so the buffer gets
// one more byte and is then cut to what was copied: "OK" needs 3 bytes and ends at size 2. No
// title gives an empty string.
std::string WindowTitle(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string title(static_cast<std::size_t>(length) + 1, '\0');
    title.resize(static_cast<std::size_t>(GetWindowTextA(window, title.data(), length + 1)));
    return title;
}

std::string ClassOf(HWND window) {
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// SendMessageA waits for the control's own thread to answer, so a busy program holds up the caller
// here.
std::string ControlText(HWND control) {
    auto length = static_cast<std::size_t>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0));
    std::string text(length + 1, '\0');
    LRESULT copied = SendMessageA(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

// "#32770" is the window class that Windows gives its standard dialogs, message boxes included.
bool IsDialogWindow(HWND window) { return ClassOf(window) == "#32770"; }

HWND FirstTabStop(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        // The child's own style bit is tested, so the result doesn't depend on whether the dialog
        // itself is visible.
        LONG_PTR style = GetWindowLongPtrA(child, GWL_STYLE);
        if ((style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && IsWindowEnabled(child)) return child;
    }
    return nullptr;
}

// A window counts as a message box only if it is a dialog with exactly one non-empty text and an
// OK button. Otherwise the view comes back with a null window, which is the sign callers must test
// before using the other fields.
MessageBoxView ReadMessageBox(HWND window) {
    MessageBoxView view;
    ChildStatics statics;
    EnumChildWindows(window, CollectStatic, reinterpret_cast<LPARAM>(&statics));
    if (!IsDialogWindow(window) || statics.texts.size() != 1 || GetDlgItem(window, IDOK) == nullptr) return view;
    view.window = window;
    view.caption = WindowTitle(window);
    view.text = WindowTitle(statics.texts.front());
    view.icon = IconName(statics.icon);
    return view;
}

void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

}  // namespace driver
