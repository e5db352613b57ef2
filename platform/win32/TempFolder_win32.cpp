#include "platform/TempFolder.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

namespace platform {

// The platform's temporary path in its long form. A long form that does not fit the
// 260-character buffer counts as a failure, like a failing conversion.
std::string TempFolder(const std::string& /*program*/) {
    wchar_t shortPath[260] = L"";
    wchar_t longPath[260] = L"";
    GetTempPathW(260, shortPath);
    DWORD length = GetLongPathNameW(shortPath, longPath, 260);
    if (length == 0 || length >= 260) return "C:\\";
    return win32::Utf8(longPath, length);
}

// The user's temporary folder is the user's own by the system's rules.
bool TempFolderIsTaken(const std::string& /*folder*/) { return false; }

}  // namespace platform
