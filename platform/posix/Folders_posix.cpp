/*
 * Creates a folder with its missing parents, outermost first, and reports whether a folder stands
 * there afterwards.
 */
#include <sys/stat.h>

#include <cerrno>

#include "platform/Folders.h"

namespace platform {

bool MakeFolders(const std::string& folder, unsigned mode) {
    // Starting at 1 skips the root: "/a/b/" tries "/a", "/a/b" and "/a/b/".
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
    }
    // EEXIST also comes from a plain file of that name, so the outcome is checked here.
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
