#pragma once
#include <string>

namespace platform {

// $XDG_CONFIG_HOME/<company>/ (or ~/.config/<company>/), ending in a separator.
std::string CompanyConfigFolder(const std::string& company);
// Creates the folder and its parents as needed; false when it cannot be had.
bool MakeFolders(const std::string& folder);

}  // namespace platform
