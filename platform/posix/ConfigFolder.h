#pragma once
#include <string>

namespace platform {

// $<variable>/ of the XDG base folders, or ~/<underHome>/ when it is unset or relative.
std::string XdgBaseFolder(const char* variable, const char* underHome);
// $XDG_CONFIG_HOME/<company>/ (or ~/.config/<company>/), ending in a separator.
std::string CompanyConfigFolder(const std::string& company);

// Writes the text beside the file and renames it over the file, so a crash never leaves half a
// file. When either step fails the file stays as it was and nothing is left beside it.
bool ReplaceFileText(const std::string& path, const std::string& text);

}  // namespace platform
