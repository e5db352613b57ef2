#pragma once
// <windows.h> for the Win32 halves of the framework layer. The framework's own operations
// share names with Win32 macros (MessageBox, PostMessage, SetWindowText, ...); the macros are
// removed here so that those names keep meaning the framework's, and the Win32 calls are
// written with their explicit "W" names: text crosses as UTF-16 (platform/win32/WideText.h).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef MessageBox
#undef PostMessage
#undef SetWindowText
#undef GetWindowText
#undef SetDlgItemText
#undef GetDlgItemText
#undef CreateFile
#undef DeleteFile
