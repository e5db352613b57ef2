// What a path names, as the record and the trace switch need to know before they write.
#include <string>

#include "platform/File.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

// Opened without any access, only to be looked at: a device or pipe is not even read.
HANDLE OpenToLookAt(const std::string& path) {
    // Backup semantics let CreateFileW open folders too, and a link is followed to its target
    // because the flag for opening the link itself is not set.
    return CreateFileW(win32::Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Fills info from an open handle, which is closed again on success and failure alike.
bool Identity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE handle = OpenToLookAt(path);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(handle, &info) != 0;
    CloseHandle(handle);
    return known;
}

}  // namespace

PathKind KindOfPath(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Only the two "not found" errors mean the name is free. Denied access, for example, gives
        // Other, so a path that cannot be examined is not taken for an absent one.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Absent : PathKind::Other;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::Other;
    HANDLE handle = OpenToLookAt(path);
    // A link whose target is missing has attributes but cannot be opened, and so ends here.
    if (handle == INVALID_HANDLE_VALUE) return PathKind::Other;
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    CloseHandle(handle);
    return disk ? PathKind::RegularFile : PathKind::Other;
}

// GetFileAttributesW looks at the link itself, not at where it leads.
bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The attribute marks reparse points in general, so a junction answers true as well.
bool IsSymbolicLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(win32::Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The volume serial number and both halves of the file index together identify a file, so two hard
// links to it compare equal. False can also mean that one of the paths could not be opened.
bool SameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    if (!Identity(a, first) || !Identity(b, second)) return false;
    return first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

// An existing target file is replaced. Copying is not allowed as a fallback, so a move to another
// volume fails.
bool RenameFile(const std::string& from, const std::string& to) {
    return MoveFileExW(win32::Wide(from).c_str(), win32::Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Stricter than IsFolder: a link or junction to a folder is refused, since its contents lie
// elsewhere.
bool IsOwnFolder(const std::string& folder) {
    const DWORD attributes = GetFileAttributesW(win32::Wide(folder).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace platform
