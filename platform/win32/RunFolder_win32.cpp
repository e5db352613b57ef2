// Run folders on Windows: in the user's own temporary folder, whose access rules they inherit.
// A run holds its folder by a handle that does not share deletion; a clean-up asks to delete,
// which Windows refuses while that handle is open, and the handle closes when the process ends.
#include "platform/RunFolder.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

std::intptr_t OpenFolder(const std::string& folder, DWORD access, DWORD share) {
    HANDLE handle = CreateFileW(win32::Wide(folder).c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return -1;
    return reinterpret_cast<std::intptr_t>(handle);
}

}  // namespace

// The temporary folder is the user's own by the system's rules.
bool IsUsableRunFoldersBase(const std::string& /*base*/) { return true; }

bool MakeNewPrivateFolder(const std::string& folder) { return CreateDirectoryW(win32::Wide(folder).c_str(), nullptr) != 0; }

std::intptr_t HoldFolder(const std::string& folder) {
    return OpenFolder(folder, FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE);
}

std::intptr_t TakeUnheldFolder(const std::string& folder) {
    return OpenFolder(folder, DELETE | FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
}

void ReleaseFolder(std::intptr_t hold) { CloseHandle(reinterpret_cast<HANDLE>(hold)); }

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
