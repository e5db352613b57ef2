// A DLL that a test plants beside the program under the name of a system DLL (winmm.dll,
// bcrypt.dll, riched20.dll). It does nothing but leave a marker file beside itself, named
// after its own file with ".loaded" appended, when a process loads it.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

void LeaveMarker(HINSTANCE instance) {
    wchar_t path[MAX_PATH + 8];
    DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    lstrcpyW(path + length, L".loaded");
    HANDLE marker = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) LeaveMarker(instance);
    return TRUE;
}
