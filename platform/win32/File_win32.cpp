/*
 * Reads and writes files through a Win32 handle, which File keeps as an integer. Open chooses
 * access, sharing and creation from the mode, then checks what was opened before it stores the
 * handle; when it fails, the File stays closed and m_problem holds the reason. Read, Write and
 * Seek work at the one file position of that handle, and they expect a successful Open, as they do
 * not check for it. The last two functions take a path and need no File.
 */
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>

#include "platform/File.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

HANDLE Handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Looks at the name itself, without following it; a name that does not exist is no link.
bool IsLink(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

HANDLE OpenHandle(const std::string& utf8Path, File::Mode mode) {
    const std::wstring path = win32::Wide(utf8Path);
    switch (mode) {
        case File::Mode::Read:
            return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        case File::Mode::CreateReadWrite:
            // A link planted at the name is refused rather than followed.
            if (IsLink(path)) return INVALID_HANDLE_VALUE;
            // CREATE_ALWAYS empties an existing file. Others may read while the handle is open,
            // but not write or delete.
            return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        case File::Mode::CreateNew:
            // Fails when the file exists already, so its content is never overwritten.
            return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        case File::Mode::ReadWriteExclusive:
            if (IsLink(path)) return INVALID_HANDLE_VALUE;
            // The existing content is kept. With no sharing at all, a second open fails with a
            // sharing violation, which ProblemOfError reports as Locked.
            return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return INVALID_HANDLE_VALUE;
}

// What is read may be a name that a user wrote down: a pipe or a device such as a COM port is
// no file to read; a file longer than the caller's bound is refused too.
bool IsReadableFile(HANDLE handle, std::int64_t longest) {
    LARGE_INTEGER size;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) return false;
    return size.QuadPart <= longest;
}

OpenProblem ProblemOfError(DWORD error, const std::string& utf8Path) {
    const DWORD attributes = GetFileAttributesW(win32::Wide(utf8Path).c_str());
    // Comes before the error code, because OpenHandle refuses a link without a failing system
    // call, and the last error then says nothing about it.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return OpenProblem::Link;
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return OpenProblem::Absent;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return OpenProblem::Exists;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return OpenProblem::Locked;
        case ERROR_ACCESS_DENIED:
            // Windows also answers "access denied" when a folder is opened as a file; the
            // attributes tell the two cases apart.
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return OpenProblem::Folder;
            return OpenProblem::NoPermission;
        default: return OpenProblem::Other;
    }
}

// Only a file on a disk: a pipe or a device at the name is no file of ours.
bool IsDiskFile(HANDLE handle) { return GetFileType(handle) == FILE_TYPE_DISK; }

// Counts from 0, as tm_yday does. 1 March gives 59 + 1 - 1 = 59, and one more, 60, in a leap year.
int DayOfYear(const SYSTEMTIME& time) {
    static const int daysBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int year = time.wYear;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return daysBefore[time.wMonth - 1] + time.wDay - 1 + (leap && time.wMonth > 2 ? 1 : 0);
}

}  // namespace

// The previous file is closed first, even if the new one then cannot be opened. The bound
// longestRead counts only in Read mode.
bool File::Open(const std::string& path, Mode mode, std::int64_t longestRead) {
    Close();
    HANDLE handle = OpenHandle(path, mode);
    if (handle == INVALID_HANDLE_VALUE) {
        // The error is fetched before ProblemOfError runs, whose own system call could replace it.
        m_problem = ProblemOfError(GetLastError(), path);
        return false;
    }
    if ((mode == Mode::Read && !IsReadableFile(handle, longestRead)) || (mode == Mode::ReadWriteExclusive && !IsDiskFile(handle))) {
        CloseHandle(handle);
        m_problem = OpenProblem::NotAFile;
        return false;
    }
    m_problem = OpenProblem::None;
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

void File::Close() {
    // Makes a repeated Close harmless and lets Open call it every time.
    if (!IsOpen()) return;
    CloseHandle(Handle(m_handle));
    m_handle = kNoHandle;
}

// Returns fewer bytes than asked only at the end of the file. After an error it returns -1, even
// if earlier chunks have already reached the buffer.
std::int64_t File::Read(void* buffer, std::size_t count) {
    std::size_t total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (total < count) {
        // ReadFile takes a 32-bit count, so large requests go in chunks of at most 1 GiB; a plain
        // cast would turn 5 GiB into 1 GiB.
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(Handle(m_handle), bytes + total, chunk, &got, nullptr)) return -1;
        // Success with no bytes marks the end of the file.
        if (got == 0) break;
        total += got;
    }
    return static_cast<std::int64_t>(total);
}

bool File::Write(const void* buffer, std::size_t count) {
    std::size_t total = 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (total < count) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count - total, 1u << 30));
        DWORD put = 0;
        // Giving up at zero bytes keeps the loop from running forever. Chunks written before a
        // failure stay in the file.
        if (!WriteFile(Handle(m_handle), bytes + total, chunk, &put, nullptr) || put == 0) return false;
        total += put;
    }
    return true;
}

bool File::Seek(std::int64_t offset) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return SetFilePointerEx(Handle(m_handle), distance, nullptr, FILE_BEGIN) != 0;
}

// SetEndOfFile cuts or extends the file at the current position, hence the Seek first; the
// position remains at the new end.
bool File::Truncate(std::int64_t length) { return Seek(length) && SetEndOfFile(Handle(m_handle)) != 0; }

std::int64_t File::Length() const {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(Handle(m_handle), &size)) return -1;
    return size.QuadPart;
}

bool File::ModificationTime(std::tm& local) const {
    FILETIME written, localWritten;
    SYSTEMTIME time;
    if (!GetFileTime(Handle(m_handle), nullptr, nullptr, &written)) return false;
    if (!FileTimeToLocalFileTime(&written, &localWritten)) return false;
    if (!FileTimeToSystemTime(&localWritten, &time)) return false;
    // Written only after all conversions have succeeded, so a failure leaves the caller's value as
    // it was.
    local = std::tm{};
    local.tm_year = time.wYear - 1900;
    local.tm_mon = time.wMonth - 1;
    local.tm_mday = time.wDay;
    local.tm_hour = time.wHour;
    local.tm_min = time.wMinute;
    local.tm_sec = time.wSecond;
    local.tm_wday = time.wDayOfWeek;
    local.tm_yday = DayOfYear(time);
    // Negative means that it is not known whether daylight saving time applies.
    local.tm_isdst = -1;
    return true;
}

// True for folders too; a path whose attributes cannot be read counts as not existing.
bool FileExists(const std::string& path) {
    return GetFileAttributesW(win32::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void DeleteFileIfExists(const std::string& path) {
    // The result is not reported, and DeleteFileW does not remove a folder of that name.
    if (FileExists(path)) DeleteFileW(win32::Wide(path).c_str());
}

}  // namespace platform
