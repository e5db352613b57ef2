#pragma once
#include <string>

namespace platform {

// The per-user folder for what the program keeps about its own runs, ending in a separator:
// $XDG_STATE_HOME/<company>/<product>/ on Linux; on Windows <company>\<product>\ in the user's
// local application data folder. Empty when the user has no such folder: then nothing is kept.
std::string ProductStateFolder(const std::string& company, const std::string& product);

}  // namespace platform
