#pragma once
// Folders of the program's own files: made when missing, listed to prune old files.
#include <string>
#include <vector>

namespace platform {

// Creates the folder and its parents as needed, each with the caller's mode less the umask
// (Windows folders have no mode); false when it cannot be had.
bool MakeFolders(const std::string& folder, unsigned mode);
// Names of the plain files in the folder; empty when it cannot be read.
std::vector<std::string> FileNamesIn(const std::string& folder);

}  // namespace platform
