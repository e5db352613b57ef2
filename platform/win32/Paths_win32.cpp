#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

namespace platform {

char PathSeparator() { return '\\'; }

// From the program's own file, not from the command line: a path cut at its first blank, or a
// program started without its folder, would point at the wrong folder.
std::string ProgramPath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) return std::string();
        if (length < size) return win32::Utf8(buffer.data(), length);
        if (buffer.size() >= 32768) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
