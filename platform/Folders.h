#pragma once
// Folders of the program's own files: made when missing, listed to prune old files.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Creates the folder and its parents as needed; false when it cannot be had.
bool CreateFolders(const std::string& folder);

struct FolderEntry {
    std::string name;
    std::int64_t modified = 0;  // last write, in the file system's own ticks: only for comparing
};
// The plain files in the folder, links left out; empty when it cannot be read.
std::vector<FolderEntry> FilesIn(const std::string& folder);

}  // namespace platform
