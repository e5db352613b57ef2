#pragma once
// Writes a run's record: the history line, the trace in traces/ beside it, and the trace again
// where the command line asked. Nothing here can change the run: a failure only leaves a part out.
#include <string>

#include "record/RunRecord.h"
#include "record/RunTrace.h"

// folder ends in a separator; extraTracePath may be empty. Fills in record.traceName.
RecordResult WriteRunRecord(const std::string& folder, RunRecord& record, const RunTrace& trace,
                            const std::string& extraTracePath);

// The trace written to path by way of a new file beside it, renamed into place; false when the
// path is not a regular file or the trace could not be written whole.
bool WriteTraceInPlaceOf(const RunTrace& trace, const std::string& path);

constexpr int kTracesKept = 20;

// The record's files in the folder handed to WriteRunRecord.
inline constexpr const char* kHistoryName = "history.csv";
// Where the line goes when history.csv takes none: held by a spreadsheet or another run past
// the retries, or unwritable for a reason that the message names.
inline constexpr const char* kPendingName = "history-pending.csv";
inline constexpr const char* kTracesFolderName = "traces";
