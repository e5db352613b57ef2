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
        case File::Mode::Read: return O_RDONLY;
        case File::Mode::CreateReadWrite: return O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW;
        case File::Mode::ReadWriteExclusive: return O_RDWR | O_NOFOLLOW;
    }
    return O_RDONLY;
}

// A folder opens for reading here but is no file, as on Windows: a firmware name that is
// empty must not pass for a file because the program folder itself opens.
bool IsFolder(int fd) {
    struct stat info{};
    return fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

bool File::Open(const std::string& path, Mode mode) {
    Close();
    int fd = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (IsFolder(fd)) {
        ::close(fd);
        return false;
    }
    if (mode == Mode::ReadWriteExclusive && flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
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
