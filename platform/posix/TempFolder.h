#pragma once
// The temporary folder on Linux. What is written there may be read back much later: whoever
// could reach the folder could swap it in between.
#include <string>
#include <vector>

namespace platform {

struct TempFolderPlaces {
    std::string runtime;             // $XDG_RUNTIME_DIR, used when it is private
    std::vector<std::string> bases;  // where a fresh folder is made otherwise: $TMPDIR, /tmp
    unsigned user = 0;               // whom a folder found in place must belong to
    std::string program;             // a fresh folder is named <program>-XXXXXX
};

// A folder that only `user` can reach: the owner, a real folder (not a link), mode 0700.
bool IsPrivateFolder(const std::string& path, unsigned user);
// The runtime folder when it is private, else a folder made fresh for this process under the
// first base that allows it and removed when the program ends. Ends in '/'. When no private
// folder can be had, a path under which nothing can be created.
std::string ChooseTempFolder(const TempFolderPlaces& places);
// A path under which no file can be created: /dev/null is no folder.
inline const std::string kNoTempFolder = "/dev/null/";

}  // namespace platform
