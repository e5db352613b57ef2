#include <filesystem>
#include <system_error>

#include "platform/Folders.h"
#include "platform/win32/WideText.h"

namespace platform {

// Windows folders have no mode bits: the folder inherits its parent's access rules.
bool MakeFolders(const std::string& folder, unsigned /*mode*/) {
    std::error_code error;
    const std::filesystem::path path(win32::Wide(folder));
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

}  // namespace platform
