#pragma once
// The lines that waited beside a held history: which of them the history still lacks, and
// adding those. A merge cut off at any point (a crash, a kill) is never applied twice: each line
// carries its run's identity, and the lines a merge added are found again by it.
#include <cstdint>

#include "platform/File.h"
#include "record/RunRecord.h"

struct PendingScan {
    PendingState state = PendingState::Lines;
    std::int64_t firstMissing = 0;  // where the pending lines that the history lacks begin
    std::int64_t length = 0;
};

// Both files open; the history's first historyLength bytes are what it holds.
PendingScan ScanPending(platform::File& pending, platform::File& history, std::int64_t historyLength);

// The scanned lines that the history lacks, written at the history's current position.
bool CopyMissingLines(platform::File& pending, const PendingScan& scan, platform::File& history);
