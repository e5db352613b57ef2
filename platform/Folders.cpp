#include "platform/Folders.h"

#include <filesystem>
#include <system_error>

namespace platform {

bool CreateFolders(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

std::vector<FolderEntry> FilesIn(const std::string& folder) {
    std::vector<FolderEntry> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kindError;
        if (!std::filesystem::is_regular_file(entry.symlink_status(kindError))) continue;
        const auto modified = std::filesystem::last_write_time(entry.path(), kindError);
        if (kindError) continue;
        files.push_back({entry.path().filename().string(), static_cast<std::int64_t>(modified.time_since_epoch().count())});
    }
    return files;
}

}  // namespace platform
