#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/File.h"

namespace platform {

namespace {
int Fd(std::intptr_t handle) { return static_cast<int>(handle); }

int OpenFlags(File::Mode mode) {
    switch (mode) {
        // Not blocking: a FIFO that slipped past the check must not hang the open.
        case File::Mode::Read: return O_RDONLY | O_NONBLOCK;
        case File::Mode::CreateReadWrite: return O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW;
        case File::Mode::CreateNew: return O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
        case File::Mode::ReadWriteExclusive: return O_RDWR | O_NOFOLLOW;
    }
    return O_RDONLY;
}

// What is read may be a name that a user wrote down: a FIFO would block the open, a device such
// as /dev/zero never ends, and opening a tty raises its modem lines.
bool IsReadableFile(const struct stat& info, std::int64_t longest) {
    return S_ISREG(info.st_mode) && info.st_size <= longest;
}

// Refused access: the user's own file without the right, or one that another user owns.
OpenProblem AccessProblem(const std::string& path) {
    struct stat info{};
    if (lstat(path.c_str(), &info) == 0 && info.st_uid != geteuid()) return OpenProblem::OtherOwner;
    return OpenProblem::NoPermission;
}

OpenProblem ProblemOfErrno(int error, const std::string& path) {
    switch (error) {
        case ENOENT: return OpenProblem::Absent;
        case EEXIST: return OpenProblem::Exists;
        case ELOOP: return OpenProblem::Link;
        case EISDIR: return OpenProblem::Folder;
        case EACCES:
        case EPERM:
        case EROFS: return AccessProblem(path);
        case ENXIO:
        case ENODEV: return OpenProblem::NotAFile;
        default: return OpenProblem::Other;
    }
}

// Checked before the open, so that no device is opened at all, and again on what was opened.
OpenProblem ProblemBeforeOpen(const std::string& path, File::Mode mode, std::int64_t longestRead) {
    struct stat info{};
    if (mode == File::Mode::Read) {
        if (stat(path.c_str(), &info) != 0) return ProblemOfErrno(errno, path);
        return IsReadableFile(info, longestRead) ? OpenProblem::None : OpenProblem::NotAFile;
    }
    if (mode != File::Mode::ReadWriteExclusive || lstat(path.c_str(), &info) != 0) return OpenProblem::None;
    if (S_ISLNK(info.st_mode)) return OpenProblem::Link;
    if (S_ISDIR(info.st_mode)) return OpenProblem::Folder;
    return S_ISREG(info.st_mode) ? OpenProblem::None : OpenProblem::NotAFile;
}

// A folder opens for reading here but is no file, as on Windows: an empty name after a folder
// must not pass for a file because the folder itself opens.
OpenProblem ProblemOfOpened(int fd, File::Mode mode, std::int64_t longestRead) {
    struct stat info{};
    if (fstat(fd, &info) != 0) return OpenProblem::Other;
    if (S_ISDIR(info.st_mode)) return OpenProblem::Folder;
    if (mode == File::Mode::Read) return IsReadableFile(info, longestRead) ? OpenProblem::None : OpenProblem::NotAFile;
    return mode == File::Mode::ReadWriteExclusive && !S_ISREG(info.st_mode) ? OpenProblem::NotAFile
                                                                             : OpenProblem::None;
}

// The lock holds only while the name still leads to the locked file: a file that another run
// renamed or removed between our open and our lock takes no line that nobody would find.
OpenProblem LockStillNamed(int fd, const std::string& path) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? OpenProblem::Locked : OpenProblem::Other;
    struct stat opened{}, named{};
    const bool same = fstat(fd, &opened) == 0 && stat(path.c_str(), &named) == 0 &&
                      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    return same ? OpenProblem::None : OpenProblem::Absent;
}

OpenProblem OpenFd(const std::string& path, File::Mode mode, std::int64_t longestRead, int& fd) {
    fd = -1;
    if (const OpenProblem before = ProblemBeforeOpen(path, mode, longestRead); before != OpenProblem::None) return before;
    const int opened = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0600);
    if (opened < 0) return ProblemOfErrno(errno, path);
    OpenProblem problem = ProblemOfOpened(opened, mode, longestRead);
    // A new file is locked as well: another run that opens it before the first bytes are in must
    // wait, not write at the same offset.
    const bool locked = mode == File::Mode::ReadWriteExclusive || mode == File::Mode::CreateNew;
    if (problem == OpenProblem::None && locked) problem = LockStillNamed(opened, path);
    if (problem != OpenProblem::None) {
        ::close(opened);
        return problem;
    }
    fd = opened;
    return OpenProblem::None;
}
}  // namespace

bool File::Open(const std::string& path, Mode mode, std::int64_t longestRead) {
    Close();
    int fd = -1;
    m_problem = OpenFd(path, mode, longestRead, fd);
    if (fd < 0) return false;
    m_handle = fd;
    return true;
}

void File::Close() {
    if (!IsOpen()) return;
    ::close(Fd(m_handle));
    m_handle = kNoHandle;
}

std::int64_t File::Read(void* buffer, std::size_t count) {
    std::size_t total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (total < count) {
        ssize_t got = ::read(Fd(m_handle), bytes + total, count - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(total);
}

bool File::Write(const void* buffer, std::size_t count) {
    std::size_t total = 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (total < count) {
        ssize_t put = ::write(Fd(m_handle), bytes + total, count - total);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        total += static_cast<std::size_t>(put);
    }
    return true;
}

bool File::Seek(std::int64_t offset) { return ::lseek(Fd(m_handle), offset, SEEK_SET) == offset; }

bool File::Truncate(std::int64_t length) { return ::ftruncate(Fd(m_handle), length) == 0; }

std::int64_t File::Length() const {
    struct stat info{};
    if (fstat(Fd(m_handle), &info) != 0) return -1;
    return info.st_size;
}

bool File::ModificationTime(std::tm& local) const {
    struct stat info{};
    if (fstat(Fd(m_handle), &info) != 0) return false;
    time_t modified = info.st_mtime;
    return localtime_r(&modified, &local) != nullptr;
}

bool FileExists(const std::string& path) {
    struct stat info{};
    return lstat(path.c_str(), &info) == 0;
}

void DeleteFileIfExists(const std::string& path) {
    if (FileExists(path)) ::unlink(path.c_str());
}

}  // namespace platform
