// Run folders on Windows: in the user's own temporary folder, whose access rules they inherit.
#include "platform/RunFolder.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

namespace platform {

// A process that cannot be opened for lack of rights still runs; one that is gone cannot be named.
bool ProcessIsRunning(unsigned id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

bool MakeNewPrivateFolder(const std::string& folder) { return CreateDirectoryW(win32::Wide(folder).c_str(), nullptr) != 0; }

// Reparse points (links, junctions) are left out: removing one would reach another folder.
std::vector<std::string> FoldersIn(const std::string& base) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(win32::Wide(base + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = win32::Utf8(found.cFileName);
        const DWORD attributes = found.dwFileAttributes;
        if (name == "." || name == "..") continue;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

void RemoveEmptyFolder(const std::string& folder) { RemoveDirectoryW(win32::Wide(folder).c_str()); }

}  // namespace platform
