#pragma once
#include <string>

namespace platform {

// The per-user folder for what the program keeps about its own runs, ending in a separator:
// $XDG_STATE_HOME/<company>/<product>/ on Linux, %LOCALAPPDATA%\<company>\<product>\ on Windows.
std::string ProductStateFolder(const std::string& company, const std::string& product);

}  // namespace platform
