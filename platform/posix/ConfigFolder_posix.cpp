/*
 * Works out where the user's settings folder lies and swaps a file's text in one step. The folder
 * functions only build strings and create nothing, so a caller makes the folder before it calls
 * ReplaceFileText.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/posix/ConfigFolder.h"

namespace platform {

namespace {
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the password entry is asked instead.
    if (home != nullptr && home[0] != '\0') return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_dir : "/";
}
}  // namespace

// A relative value is invalid and ignored, as the base directory rules say.
std::string XdgBaseFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    std::string base = value != nullptr && value[0] == '/' ? value : HomeFolder() + "/" + underHome;
    if (base.back() != '/') base += '/';
    return base;
}

std::string CompanyConfigFolder(const std::string& company) {
    return XdgBaseFolder("XDG_CONFIG_HOME", ".config") + company + "/";
}

bool ReplaceFileText(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".new";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // The flush brings a full disk to light before the rename; the stream's destructor would
        // drop that error.
        written = static_cast<bool>(out << text) && static_cast<bool>(out.flush());
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace platform
