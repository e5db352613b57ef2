/*
 * Splits path strings at their last separator, without touching the file system.
 */
#include "platform/Paths.h"

namespace platform {

std::string FolderOfPath(const std::string& path, char separator) {
    std::string::size_type last = path.rfind(separator);
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

std::string BaseNameWithoutExtension(const std::string& path, char separator) {
    std::string::size_type last = path.rfind(separator);
    std::string name = last == std::string::npos ? path : path.substr(last + 1);
    std::string::size_type dot = name.rfind('.');
    // A leading dot starts no extension: ".profile" stays whole, while "a.tar.gz" gives "a.tar".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace platform
