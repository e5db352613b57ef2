#pragma once
// The further trace file that /T<file> names. The trace replaces that file, so it may never be
// one of the program's own files (the firmware above all), and only a regular file is replaced:
// never a symbolic link, which the rename would put a file in place of.
#include <string>
#include <vector>

enum class TracePathProblem {
    None,
    NotAFile,  // a folder, a FIFO, a device: nothing a trace may replace
    OwnFile,   // the program, its firmware, settings, port map, page image or record
    Link,      // a symbolic link, wherever it leads: /dev/stdout as root would become a file
    NoFolder,  // its folder is not there: the trace could only fail once the run is over
};

struct OwnFiles {
    std::vector<std::string> files;    // whether they exist yet or not
    std::vector<std::string> folders;  // every file inside is the program's own
    // The runs' folders of page images in this folder, with this start of their names: every
    // file in one that exists or is yet to be made, of any run of any copy, is the program's own.
    std::string runFoldersBase;
    std::string runFolderPrefix;
};

// Files are compared by what they are, not by how the path spells them: "../x/./fw.bin" and
// a link to the firmware are the firmware.
TracePathProblem CheckTracePath(const std::string& path, const OwnFiles& own);

// Why the path is refused, for the terminal.
std::string TracePathRefusalText(TracePathProblem problem, const std::string& path);
