// Run folders on Linux: mode 0700, and a run's hold is a shared flock on its folder, which the
// kernel drops when the process ends, in whatever pid namespace it ran.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/RunFolder.h"
#include "platform/posix/TempFolder.h"

namespace platform {

namespace {

// Shared for the run, exclusive for a clean-up: only one that nobody holds can be taken. A file
// system without such locks (NFS refuses an exclusive one on a folder) keeps every folder.
std::intptr_t LockFolder(const std::string& folder, int how) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info{};
    // A folder removed between its open and its lock has no links left.
    if (flock(fd, how | LOCK_NB) != 0 || fstat(fd, &info) != 0 || info.st_nlink == 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

bool IsUsableRunFoldersBase(const std::string& base) { return IsPrivateFolder(base, geteuid()); }

bool MakeNewPrivateFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) != 0) return false;
    if (IsPrivateFolder(folder, geteuid())) return true;
    rmdir(folder.c_str());
    return false;
}

std::intptr_t HoldFolder(const std::string& folder) { return LockFolder(folder, LOCK_SH); }

std::intptr_t TakeUnheldFolder(const std::string& folder) { return LockFolder(folder, LOCK_EX); }

void ReleaseFolder(std::intptr_t hold) { close(static_cast<int>(hold)); }

std::vector<std::string> FoldersIn(const std::string& base) {
    std::vector<std::string> names;
    DIR* entries = opendir(base.c_str());
    if (entries == nullptr) return names;
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (IsPrivateFolder(base + "/" + name, geteuid())) names.push_back(name);
    }
    closedir(entries);
    return names;
}

void RemoveEmptyFolder(const std::string& folder) { rmdir(folder.c_str()); }

}  // namespace platform
