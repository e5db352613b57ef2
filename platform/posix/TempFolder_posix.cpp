#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/TempFolder.h"
#include "platform/posix/TempFolder.h"

namespace platform {

namespace {

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string EnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

// Removes what this process left in a folder it made: plain files only (one that its
// writer could not delete), then the folder itself if that left it empty. Best effort.
void RemoveMadeFolder(const std::string& folder) {
    if (DIR* entries = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(entries)) {
            std::string path = folder + entry->d_name;
            struct stat info{};
            if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
        }
        closedir(entries);
    }
    rmdir(folder.c_str());
}

// The folders made by this process, removed at its end so that starts do not pile them up.
class MadeFolders {
public:
    ~MadeFolders() {
        for (const std::string& folder : m_folders) RemoveMadeFolder(folder);
    }
    void Add(const std::string& folder) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_folders.push_back(folder);
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_folders;
};

MadeFolders& FoldersToRemove() {
    static MadeFolders folders;
    return folders;
}

// mkdtemp makes the folder with mode 0700 under a name nobody could have planted.
std::string MakeFreshFolder(const std::string& base, const std::string& program) {
    std::string name = WithSeparator(base) + program + "-XXXXXX";
    if (base.empty() || mkdtemp(name.data()) == nullptr) return std::string();
    std::string folder = WithSeparator(name);
    FoldersToRemove().Add(folder);
    return IsPrivateFolder(folder, geteuid()) ? folder : std::string();
}

}  // namespace

bool IsPrivateFolder(const std::string& path, unsigned user) {
    struct stat info{};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == user && (info.st_mode & 077) == 0;
}

std::string ChooseTempFolder(const TempFolderPlaces& places) {
    if (!places.runtime.empty() && IsPrivateFolder(places.runtime, places.user)) return WithSeparator(places.runtime);
    for (const std::string& base : places.bases) {
        std::string folder = MakeFreshFolder(base, places.program);
        if (!folder.empty()) return folder;
    }
    return kNoTempFolder;
}

// Asked once: every call would otherwise make a folder of its own.
std::string TempFolder(const std::string& program) {
    static const std::string folder = ChooseTempFolder(
        {EnvironmentFolder("XDG_RUNTIME_DIR"), {EnvironmentFolder("TMPDIR"), "/tmp"}, geteuid(), program});
    return folder;
}

}  // namespace platform
