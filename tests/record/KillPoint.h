#pragma once
// Kill points for a child process that a test forks: the process ends as kill -9 would at one
// call on one file. This test program takes the calls over; unarmed, they do what they always do.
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
