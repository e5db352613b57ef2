#pragma once
#include <string>

namespace platform {

// The user's temporary folder, ending in a separator. On Linux a private folder of the user,
// made fresh as <program>-XXXXXX where no private one is there; asked once per process.
std::string TempFolder(const std::string& program);

}  // namespace platform
