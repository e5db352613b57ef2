#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/StateFolder.h"

namespace platform {

namespace {
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_dir : "/";
}
}  // namespace

// A relative $XDG_STATE_HOME is invalid and ignored, as the base directory rules say.
std::string ProductStateFolder(const std::string& company, const std::string& product) {
    const char* state = std::getenv("XDG_STATE_HOME");
    std::string base = state != nullptr && state[0] == '/' ? state : HomeFolder() + "/.local/state";
    if (base.back() != '/') base += '/';
    return base + company + "/" + product + "/";
}

}  // namespace platform
