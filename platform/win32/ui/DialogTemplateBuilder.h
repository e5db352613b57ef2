#pragma once
// Builds a Win32 dialog template in memory from a layout table, so that the layout in dialog
// units has one source for every backend.
#include <vector>

#include "platform/DialogTemplate.h"
#include "platform/win32/Win32.h"

namespace platform::win32 {

// Resource id of the application icon, shown by icon controls.
constexpr WORD kApplicationIconId = 128;

// The template as DialogBoxIndirectParamA takes it; the vector's storage is DWORD-aligned.
std::vector<WORD> BuildDialogTemplate(const DialogTemplate& layout);

// Window class and style bits of one control, as the template carries them.
struct ControlClass {
    WORD atom;           // predefined class (0x0080 button, 0x0082 static), 0 when named
    const wchar_t* name;  // named class, for the rich edit control
    DWORD style;
    DWORD exStyle = 0;
};
ControlClass ClassOfControl(const ControlTemplate& control);

}  // namespace platform::win32
