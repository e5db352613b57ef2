#include <filesystem>
#include <system_error>

#include "platform/Folders.h"

namespace platform {

// Windows folders have no mode bits: the folder inherits its parent's access rules.
bool MakeFolders(const std::string& folder, unsigned /*mode*/) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

}  // namespace platform
