#pragma once
// A private folder for the files of one run, so that two runs at once, of one program or of two
// copies, never meet in one file. Named <prefix><process id>-<unique part> inside a base folder.
// A run holds its folder for as long as it lives; the system lets go of the hold when the
// process ends however it ends, so a folder that nobody holds is what a killed run left behind.
// The hold, not the process id in the name, says whether a run is alive: ids are not unique
// across containers and come round again.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class RunFolder {
public:
    RunFolder() = default;
    ~RunFolder();
    RunFolder(RunFolder&& other) noexcept;
    RunFolder& operator=(RunFolder&& other) noexcept;
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Makes a new run folder in base (which ends in its separator) and holds it. Empty when
    // none can be made, or when base is no private folder of the user.
    static RunFolder Make(const std::string& base, const std::string& prefix);
    // Ends in its separator; empty for none.
    const std::string& Path() const { return m_path; }
    bool Empty() const { return m_path.empty(); }
    // Deletes the plain files in the folder, lets go of it and removes it. Failures are of no interest.
    void Remove();

private:
    void Release();

    std::string m_path;
    std::intptr_t m_hold = -1;
};

// Removes the run folders in base that no run holds: what killed runs left behind.
void RemoveFoldersOfEndedRuns(const std::string& base, const std::string& prefix);
// Whether folder is a run folder in base, or would be one once made, however it is spelled.
bool IsRunFolder(const std::string& folder, const std::string& base, const std::string& prefix);

// --- The OS halves ---
// Whether base may hold run folders: on Linux a folder of the user's own, not a link, mode 0700.
bool IsUsableRunFoldersBase(const std::string& base);
// Makes the folder, private to the user, only if nothing has its name yet.
bool MakeNewPrivateFolder(const std::string& folder);
// A run's hold on its folder, shared with nobody who would remove it; -1 when it cannot be had
// (a clean-up has it, or the folder is gone).
std::intptr_t HoldFolder(const std::string& folder);
// The hold of a clean-up: only on a folder that no run holds; -1 otherwise.
std::intptr_t TakeUnheldFolder(const std::string& folder);
void ReleaseFolder(std::intptr_t hold);
// The names of the real folders (no links) in base.
std::vector<std::string> FoldersIn(const std::string& base);
void RemoveEmptyFolder(const std::string& folder);

}  // namespace platform
