#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/win32/Win32.h"

namespace platform {

char PathSeparator() { return '\\'; }

std::string ProgramPath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        DWORD length = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (length == 0) return std::string();
        if (length < size) return std::string(buffer.data(), length);
        if (buffer.size() >= 32768) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

// The platform's temporary path in its long form. A long form that does not fit the
// 260-character buffer counts as a failure, like a failing conversion.
std::string TempFolder(const std::string& /*program*/) {
    char shortPath[260] = "";
    char longPath[260] = "";
    GetTempPathA(sizeof shortPath, shortPath);
    DWORD length = GetLongPathNameA(shortPath, longPath, sizeof longPath);
    if (length == 0 || length >= sizeof longPath) return "C:\\";
    return std::string(longPath, length);
}

}  // namespace platform
