/*
 * Decides whether the trace may replace the file that /T names, and words the refusal.
 * CheckTracePath splits the path into folder and name, compares it with the program's own files
 * and folders through IsOwn, and returns the first problem it finds; TracePathRefusalText turns
 * that into a sentence.
 */
#include "record/TracePath.h"

#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/RunFolder.h"

namespace {

struct PathParts {
    std::string folder;  // "." for a bare name
    std::string name;
};

// '/' separates folders on every system the program runs on; Windows takes '\' as well.
PathParts Split(const std::string& path) {
    const std::size_t last = path.find_last_of(std::string("/") + platform::PathSeparator());
    if (last == std::string::npos) return {".", path};
    // A separator at the very start is kept as the folder: /fw gives "/" and "fw". A path ending
    // in a separator gives an empty name, which CheckTracePath refuses.
    return {last == 0 ? path.substr(0, 1) : path.substr(0, last), path.substr(last + 1)};
}

// The same existing file, or the same name in the same folder for one that is not there yet.
bool NamesFile(const std::string& path, const std::string& file) {
    if (platform::SameFile(path, file)) return true;
    const PathParts a = Split(path);
    const PathParts b = Split(file);
    // For a file not there yet only the folders can be compared as files, so the names must match
    // exactly.
    return a.name == b.name && platform::SameFile(a.folder, b.folder);
}

bool IsOwn(const std::string& path, const OwnFiles& own) {
    // Empty entries are skipped, so a file or folder that is not set matches nothing.
    for (const std::string& file : own.files)
        if (!file.empty() && NamesFile(path, file)) return true;
    for (const std::string& folder : own.folders)
        if (!folder.empty() && platform::SameFile(Split(path).folder, folder)) return true;
    return !own.runFoldersBase.empty() &&
           platform::IsRunFolder(Split(path).folder, own.runFoldersBase, own.runFolderPrefix);
}

}  // namespace

TracePathProblem CheckTracePath(const std::string& path, const OwnFiles& own) {
    if (Split(path).name.empty() || platform::KindOfPath(path) == platform::PathKind::Other)
        return TracePathProblem::NotAFile;
    // Tested before the folder's existence, since an own file may lie in a run folder that is yet
    // to be made; tested before the link, so that a link to the firmware is reported as the
    // firmware.
    if (IsOwn(path, own)) return TracePathProblem::OwnFile;
    if (!platform::IsFolder(Split(path).folder)) return TracePathProblem::NoFolder;
    return platform::IsSymbolicLink(path) ? TracePathProblem::Link : TracePathProblem::None;
}

std::string TracePathRefusalText(TracePathProblem problem, const std::string& path) {
    switch (problem) {
        case TracePathProblem::None: return std::string();
        case TracePathProblem::NotAFile:
            return "No update: /T names " + path + ", which is not a regular file; the trace only replaces one.";
        case TracePathProblem::OwnFile:
            return "No update: /T names " + path +
                   ", one of the program's own files (the program, its firmware, settings, port map, page image "
                   "or record), which a trace must never replace.";
        case TracePathProblem::Link:
            return "No update: /T names " + path +
                   ", which is a symbolic link; the trace never replaces a link or writes through one.";
        case TracePathProblem::NoFolder:
            return "No update: /T names " + path + ", in a folder that does not exist; the trace would be lost.";
    }
    // Reached only by a value outside the enum.
    return std::string();
}
