#pragma once
// The temporary folder on Linux. What is written there may be read back much later: whoever
// could reach the folder could swap it in between.
#include <string>
#include <vector>

namespace platform {

struct TempFolderPlaces {
    std::string runtime;             // $XDG_RUNTIME_DIR, used when it is private
    std::vector<std::string> bases;  // where the user's folder is otherwise: $TMPDIR, /tmp
    unsigned user = 0;               // whom the folder must belong to
    std::string program;             // the user's folder is named <program>-<user>
};

// A folder that only `user` can reach: the owner, a real folder (not a link), mode 0700.
bool IsPrivateFolder(const std::string& path, unsigned user);
// The runtime folder when it is private, else the user's folder <program>-<user> under the
// first base where it is or can be made (mode 0700), the same for every copy the user runs.
// Ends in '/'. One that is there but not private is still the answer: whoever uses it checks
// it first and refuses it. When no folder can be had, a path under which nothing can be created.
std::string ChooseTempFolder(const TempFolderPlaces& places);
// A path under which no file can be created: /dev/null is no folder.
inline const std::string kNoTempFolder = "/dev/null/";

}  // namespace platform
