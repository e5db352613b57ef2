#pragma once
#include <string>

namespace platform {

// The user's temporary folder for run folders, ending in a separator: one place for every copy
// that the user runs. On Linux the private runtime folder, else <program>-<user id> under
// $TMPDIR (else /tmp), made private when missing.
std::string TempFolder(const std::string& program);
// Whether that folder is there but not the user's private one (another user made it first, or
// it is a link or open to others): nothing may be written into it.
bool TempFolderIsTaken(const std::string& folder);

}  // namespace platform
