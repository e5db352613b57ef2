#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/Paths.h"

namespace platform {

char PathSeparator() { return '/'; }

std::string ProgramPath() {
    char buffer[4096];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
}

namespace {

// A folder that only this user can reach: ours, a real folder (not a link), mode 0700.
bool IsPrivateFolder(const std::string& path) {
    struct stat info{};
    if (lstat(path.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string EnvironmentFolder(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

// A shared, world-writable folder would let another user plant a link at the page image's
// fixed name; the image therefore lives in a folder that belongs to this user alone.
std::string TempFolder() {
    std::string runtime = EnvironmentFolder("XDG_RUNTIME_DIR");
    if (!runtime.empty() && IsPrivateFolder(runtime)) return WithSeparator(runtime);

    std::string base = EnvironmentFolder("TMPDIR");
    if (base.empty()) base = "/tmp";
    std::string folder = WithSeparator(base) + "ZELT_Update-" + std::to_string(geteuid());
    mkdir(folder.c_str(), 0700);
    if (IsPrivateFolder(folder)) return WithSeparator(folder);
    // No private folder can be had: the page image then cannot be created, which the
    // update reports as such.
    return WithSeparator(folder);
}

}  // namespace platform
