// Run folders: their names, their holds, and the removal of those that no run holds.
#include "platform/RunFolder.h"

#include <utility>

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

// <prefix><id>-<unique>, the id at most 9 digits; false for any other name.
bool IsRunFolderName(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    const std::size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 9) return false;
    for (std::size_t i = prefix.size(); i < dash; ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

void DeleteFilesIn(const std::string& folder) {
    const std::string inside = WithSeparator(folder);
    for (const FolderEntry& file : FilesIn(inside)) DeleteFileIfExists(inside + file.name);
}

}  // namespace

RunFolder::~RunFolder() { Release(); }

RunFolder::RunFolder(RunFolder&& other) noexcept
    : m_path(std::exchange(other.m_path, std::string())), m_hold(std::exchange(other.m_hold, -1)) {}

RunFolder& RunFolder::operator=(RunFolder&& other) noexcept {
    if (this != &other) {
        Release();
        m_path = std::exchange(other.m_path, std::string());
        m_hold = std::exchange(other.m_hold, -1);
    }
    return *this;
}

void RunFolder::Release() {
    if (m_hold != -1) ReleaseFolder(m_hold);
    m_hold = -1;
}

// A name left by a killed run whose process id came round again is passed over, and so is a
// folder that a clean-up took between its making and its hold.
RunFolder RunFolder::Make(const std::string& base, const std::string& prefix) {
    RunFolder made;
    if (base.empty() || !IsUsableRunFoldersBase(base)) return made;
    const std::string stem = base + prefix + std::to_string(CurrentProcessId()) + "-";
    for (int n = 1; n <= kNameAttempts; ++n) {
        const std::string folder = stem + std::to_string(n);
        if (!MakeNewPrivateFolder(folder)) {
            if (KindOfPath(folder) == PathKind::Absent) return made;
            continue;
        }
        made.m_hold = HoldFolder(folder);
        if (made.m_hold != -1) {
            made.m_path = WithSeparator(folder);
            return made;
        }
    }
    return made;
}

// The hold goes before the folder: on Windows a held folder cannot be removed.
void RunFolder::Remove() {
    if (m_path.empty()) return;
    DeleteFilesIn(m_path);
    Release();
    RemoveEmptyFolder(WithoutSeparator(m_path));
    m_path.clear();
}

void RemoveFoldersOfEndedRuns(const std::string& base, const std::string& prefix) {
    if (base.empty() || !IsUsableRunFoldersBase(base)) return;
    for (const std::string& name : FoldersIn(base)) {
        if (!IsRunFolderName(name, prefix)) continue;
        const std::intptr_t hold = TakeUnheldFolder(base + name);
        if (hold == -1) continue;
        DeleteFilesIn(base + name);
        ReleaseFolder(hold);
        RemoveEmptyFolder(base + name);
    }
}

// A folder not made yet is one by its name; one that exists, by being one of those in base.
bool IsRunFolder(const std::string& folder, const std::string& base, const std::string& prefix) {
    const std::string plain = WithoutSeparator(folder);
    const std::size_t last = plain.find_last_of(std::string("/") + PathSeparator());
    if (last != std::string::npos && IsRunFolderName(plain.substr(last + 1), prefix) &&
        SameFile(plain.substr(0, last + 1), base))
        return true;
    for (const std::string& name : FoldersIn(base)) {
        if (IsRunFolderName(name, prefix) && SameFile(plain, base + name)) return true;
    }
    return false;
}

}  // namespace platform
