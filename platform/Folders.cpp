/*
 * Lists a folder's regular files with their write times, turning UTF-8 names into paths and back.
 */
#include "platform/Folders.h"

#include <filesystem>
#include <system_error>

namespace platform {

namespace {
// Names are UTF-8 everywhere; a narrow path would be read in Windows' ANSI code page.
std::filesystem::path PathOf(const std::string& name) {
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

std::string NameOf(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}
}  // namespace

std::vector<FolderEntry> FilesIn(const std::string& folder) {
    std::vector<FolderEntry> files;
    std::error_code error;
    // A folder that cannot be opened gives the end iterator, so the list stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(PathOf(folder), error)) {
        std::error_code kindError;
        // symlink_status looks at the link itself, so a link to a regular file is left out too.
        if (!std::filesystem::is_regular_file(entry.symlink_status(kindError))) continue;
        const auto modified = std::filesystem::last_write_time(entry.path(), kindError);
        // A file deleted since it was listed has no time to read.
        if (kindError) continue;
        files.push_back({NameOf(entry.path().filename()), static_cast<std::int64_t>(modified.time_since_epoch().count())});
    }
    return files;
}

}  // namespace platform
