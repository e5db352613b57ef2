#pragma once
// Looking at and working the windows of another program, as a user would, from outside.
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace driver {

// Processes whose program file has this name (without folder), as Wine lists them.
std::vector<DWORD> ProcessesNamed(const std::string& fileName);
// Visible top-level windows of the process, in Z order from the top.
std::vector<HWND> WindowsOfProcess(DWORD processId);
std::string WindowTitle(HWND window);
std::string ClassOf(HWND window);
// The text that the control itself answers; rich edit controls keep theirs out of the title
// that other programs read.
std::string ControlText(HWND control);
bool IsDialogWindow(HWND window);
// The first control in tab order that is visible and enabled; nullptr when there is none.
HWND FirstTabStop(HWND dialog);

// A message box: a dialog window whose text is in a static control and that has an OK button.
struct MessageBoxView {
    HWND window = nullptr;
    std::string caption;
    std::string text;
    // "none", "warning", "information", "question", "error", "other", or "icon" when an icon is
    // shown whose kind cannot be read (Wine does not draw another process's icons)
    std::string icon;
};
MessageBoxView ReadMessageBox(HWND window);

// Posts a click to a button; never waits for what the click starts (a modal box).
void Click(HWND dialog, int id);

}  // namespace driver
