#pragma once
// Folders of the program's own files: made when missing, listed to prune old files.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Creates the folder and its parents as needed, each with the caller's mode less the umask
// (Windows folders have no mode); false when it cannot be had.
bool MakeFolders(const std::string& folder, unsigned mode);

struct FolderEntry {
    std::string name;
    std::int64_t modified = 0;  // last write, in the file system's own ticks: only for comparing
};
// The plain files in the folder, links left out; empty when it cannot be read.
std::vector<FolderEntry> FilesIn(const std::string& folder);

}  // namespace platform
