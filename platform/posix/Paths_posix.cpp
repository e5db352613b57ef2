/*
 * Gives the path separator and the running program's path, empty when it cannot be read.
 */
#include <unistd.h>

#include <string>

#include "platform/Paths.h"

namespace platform {

char PathSeparator() { return '/'; }

std::string ProgramPath() {
    char buffer[4096];
    // readlink writes no terminator; the length ends the string.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return std::string();
    return std::string(buffer, static_cast<std::size_t>(length));
}

}  // namespace platform
