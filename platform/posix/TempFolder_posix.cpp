#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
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

}  // namespace

// Without its trailing '/', which would make lstat follow a link.
bool IsPrivateFolder(const std::string& path, unsigned user) {
    std::string plain = path;
    while (plain.size() > 1 && plain.back() == '/') plain.pop_back();
    struct stat info{};
    if (lstat(plain.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == user && (info.st_mode & 077) == 0;
}

// One name for every copy, so that each sees the others' run folders. A name that someone
// else took first is not passed over for another: the user would get two places again.
std::string ChooseTempFolder(const TempFolderPlaces& places) {
    if (!places.runtime.empty() && IsPrivateFolder(places.runtime, places.user)) return WithSeparator(places.runtime);
    for (const std::string& base : places.bases) {
        if (base.empty()) continue;
        const std::string folder = WithSeparator(base) + places.program + "-" + std::to_string(places.user);
        mkdir(folder.c_str(), 0700);
        struct stat info{};
        if (lstat(folder.c_str(), &info) == 0) return WithSeparator(folder);
    }
    return kNoTempFolder;
}

std::string TempFolder(const std::string& program) {
    return ChooseTempFolder(
        {EnvironmentFolder("XDG_RUNTIME_DIR"), {EnvironmentFolder("TMPDIR"), "/tmp"}, geteuid(), program});
}

bool TempFolderIsTaken(const std::string& folder) {
    return folder != kNoTempFolder && !IsPrivateFolder(folder, geteuid());
}

}  // namespace platform
