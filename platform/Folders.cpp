#include "platform/Folders.h"

#include <filesystem>
#include <system_error>

namespace platform {

std::vector<std::string> FileNamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kindError;
        if (entry.is_regular_file(kindError)) names.push_back(entry.path().filename().string());
    }
    return names;
}

}  // namespace platform
