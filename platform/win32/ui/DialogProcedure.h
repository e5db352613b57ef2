#pragma once
// The dialog procedure: turns the window messages of a dialog into the dialog's events.
#include "platform/DialogTemplate.h"
#include "platform/win32/ui/ControlLooks.h"
#include "platform/win32/ui/Win32DialogHost.h"

namespace platform::win32 {

// Everything a dialog window needs while it exists; handed to the procedure at creation.
struct ModalWindow {
    ModalWindow(CDialog& dialog, const DialogTemplate& dialogLayout) : host(dialog), layout(dialogLayout) {}
    Win32DialogHost host;
    ControlLooks looks;
    const DialogTemplate& layout;
};

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::win32
