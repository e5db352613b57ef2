#include "platform/win32/SystemLibraries.h"

#include <string>

namespace platform::win32 {

namespace {

using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);

// SetDefaultDllDirectories took effect: LOAD_LIBRARY_SEARCH_SYSTEM32 is understood too.
bool g_searchLimited = false;

std::wstring SystemFolderPath(const wchar_t* fileName) {
    wchar_t folder[MAX_PATH];
    UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    return std::wstring(folder, length) + L"\\" + fileName;
}

}  // namespace

// Windows 7 without update KB2533623 has no SetDefaultDllDirectories: there the current
// folder is taken out of the search, and our own loads name the full System32 path.
void LoadLibrariesFromSystem32Only() {
    auto limit = reinterpret_cast<SetDefaultDllDirectoriesCall>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    g_searchLimited = limit != nullptr && limit(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE;
    if (!g_searchLimited) SetDllDirectoryW(L"");
}

// By full path, the altered search order looks for the library's own imports in System32
// too, not in the program's folder.
HMODULE LoadSystemLibrary(const wchar_t* fileName) {
    if (g_searchLimited) return LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    std::wstring path = SystemFolderPath(fileName);
    if (path.empty()) return nullptr;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace platform::win32
