// Run folders on Linux: mode 0700, and a process that is gone no longer answers signal 0.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/RunFolder.h"
#include "platform/posix/TempFolder.h"

namespace platform {

// A process of another user answers EPERM: it runs.
bool ProcessIsRunning(unsigned id) {
    if (id == 0 || id > 0x7FFFFFFFu) return false;
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

bool MakeNewPrivateFolder(const std::string& folder) {
    if (mkdir(folder.c_str(), 0700) != 0) return false;
    if (IsPrivateFolder(folder, geteuid())) return true;
    rmdir(folder.c_str());
    return false;
}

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
