// Run folders: their names, and the removal of those whose run has ended.
#include "platform/RunFolder.h"

#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "platform/ProcessId.h"

namespace platform {

namespace {

constexpr int kNameAttempts = 100;

std::string WithSeparator(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == PathSeparator()) return folder;
    return folder + PathSeparator();
}

std::string WithoutSeparator(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == PathSeparator())) folder.pop_back();
    return folder;
}

// The process id from <prefix><id>-<unique>; false for any other name.
bool ProcessOfName(const std::string& name, const std::string& prefix, unsigned& id) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9) return false;
    id = 0;
    for (std::size_t i = prefix.size(); i < dash; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        id = id * 10 + static_cast<unsigned>(name[i] - '0');
    }
    return true;
}

}  // namespace

// A name left by a killed run whose process id came round again is passed over.
std::string MakeRunFolder(const std::string& base, const std::string& prefix) {
    if (base.empty()) return std::string();
    const std::string stem = base + prefix + std::to_string(CurrentProcessId()) + "-";
    for (int n = 1; n <= kNameAttempts; ++n) {
        const std::string folder = stem + std::to_string(n);
        if (MakeNewPrivateFolder(folder)) return WithSeparator(folder);
        if (KindOfPath(folder) == PathKind::Absent) return std::string();
    }
    return std::string();
}

void RemoveRunFolder(const std::string& folder) {
    const std::string inside = WithSeparator(folder);
    for (const FolderEntry& file : FilesIn(inside)) DeleteFileIfExists(inside + file.name);
    RemoveEmptyFolder(WithoutSeparator(folder));
}

void RemoveFoldersOfEndedRuns(const std::string& base, const std::string& prefix) {
    for (const std::string& name : FoldersIn(base)) {
        unsigned id = 0;
        if (ProcessOfName(name, prefix, id) && static_cast<long>(id) != CurrentProcessId() && !ProcessIsRunning(id))
            RemoveRunFolder(base + name);
    }
}

// A folder not made yet is one by its name; one that exists, by being one of those in base.
bool IsRunFolder(const std::string& folder, const std::string& base, const std::string& prefix) {
    const std::string plain = WithoutSeparator(folder);
    const std::size_t last = plain.find_last_of(std::string("/") + PathSeparator());
    unsigned id = 0;
    if (last != std::string::npos && ProcessOfName(plain.substr(last + 1), prefix, id) &&
        SameFile(plain.substr(0, last + 1), base))
        return true;
    for (const std::string& name : FoldersIn(base)) {
        if (ProcessOfName(name, prefix, id) && SameFile(plain, base + name)) return true;
    }
    return false;
}

}  // namespace platform
