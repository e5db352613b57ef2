#pragma once
// Kill points for a child process that a test forks: the process ends as kill -9 would at one
// call on one file; and a hook before a file's lock. This test program takes the calls over;
// unarmed, they do what they always do.
#include <functional>
#include <string>

enum class KillAt {
    Write,      // after the nth write to the file
    PartWrite,  // amid it: two thirds of its bytes are written
    Truncate,   // before the nth time the file is cut
    Unlink,     // before the nth removal of its name
};

// True when run, in a child process, was ended at the point.
bool KilledAt(KillAt call, const std::string& fileName, int nth, const std::function<void()>& run);

// Runs act once, just before this program's next lock of the file: what another run may do
// between a file's creation and its lock. An empty act clears it.
void BeforeLockOf(const std::string& fileName, std::function<void()> act);
