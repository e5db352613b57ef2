#pragma once
// A private folder for the files of one run, so that two runs at once, of one program or of two
// copies, never meet in one file. Named <prefix><process id>-<unique part> inside a base folder.
#include <string>
#include <vector>

namespace platform {

// Makes a new run folder in base (which ends in its separator); the result ends in one too.
// Empty when none can be made.
std::string MakeRunFolder(const std::string& base, const std::string& prefix);
// Deletes the plain files in the folder, then the folder. Failures are of no interest.
void RemoveRunFolder(const std::string& folder);
// Removes the run folders in base whose process has ended: what a killed run left behind.
void RemoveFoldersOfEndedRuns(const std::string& base, const std::string& prefix);
// Whether folder is a run folder in base, or would be one once made, however it is spelled.
bool IsRunFolder(const std::string& folder, const std::string& base, const std::string& prefix);

// --- The OS halves ---
bool ProcessIsRunning(unsigned id);
// Makes the folder, private to the user, only if nothing has its name yet.
bool MakeNewPrivateFolder(const std::string& folder);
// The names of the real folders (no links) in base.
std::vector<std::string> FoldersIn(const std::string& base);
void RemoveEmptyFolder(const std::string& folder);

}  // namespace platform
