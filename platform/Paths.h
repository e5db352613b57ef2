#pragma once
#include <string>

namespace platform {

// The separator between folders in a path.
char PathSeparator();
// Full path of the running program file, from the operating system's record of it.
std::string ProgramPath();
// The folder part of a path, up to and including its last separator; empty without one.
std::string FolderOfPath(const std::string& path, char separator);
// The file name of a path without folder and extension.
std::string BaseNameWithoutExtension(const std::string& path, char separator);

}  // namespace platform
