#include "record/RecordWriter.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Paths.h"
#include "record/PendingMerge.h"

namespace {

constexpr std::uint32_t kRetryStepMs = 100;
// A held history is tried for a second before its line goes aside; the pending file, which a
// merging run holds and then removes, for a second more, each time after the history again.
constexpr int kHistoryTries = 11;
constexpr int kTries = 21;

struct Attempt {
    enum Kind { Written, Refused, Failed } kind = Failed;
    platform::OpenProblem problem = platform::OpenProblem::None;  // why it was refused
};

// Held by another opener, or gone between two looks: another try may find it free.
bool Passing(platform::OpenProblem problem) {
    return problem == platform::OpenProblem::Locked || problem == platform::OpenProblem::Absent;
}

// The file opened for appending at its length: a new one, or the existing one, locked. A new one
// is measured too: another run may have locked it between its creation and our lock, and written.
platform::OpenProblem OpenForAppend(platform::File& file, const std::string& path, std::int64_t& length) {
    length = 0;
    if (!file.Open(path, platform::File::Mode::CreateNew)) {
        if (file.Problem() != platform::OpenProblem::Exists) return file.Problem();
        if (!file.Open(path, platform::File::Mode::ReadWriteExclusive)) return file.Problem();
    }
    length = file.Length();
    return length < 0 ? platform::OpenProblem::Other : platform::OpenProblem::None;
}

// What goes before the lines: the header in an empty file, a line break after an unfinished one.
std::string Lead(platform::File& file, std::int64_t length) {
    if (length == 0) return HistoryHeader();
    char last = '\n';
    if (!file.Seek(length - 1) || file.Read(&last, 1) != 1) return "\r\n";
    return last == '\n' ? std::string() : "\r\n";
}

// What a short write left (a full disk) is cut away again, and a file that this left empty
// goes, so no half line and no empty file stays behind.
void Undo(platform::File& file, const std::string& path, std::int64_t length) {
    file.Truncate(length);
    if (length > 0) return;
    file.Close();
    platform::DeleteFileIfExists(path);
}

// The pending file, open and locked until the history holds its lines; closed when there is
// none, when another run holds it, or when it is refused.
PendingScan OpenPending(platform::File& pending, const std::string& path, platform::File& history,
                        std::int64_t historyLength, RecordResult& result) {
    if (path.empty() || !platform::FileExists(path)) return PendingScan{};
    PendingScan scan;
    if (pending.Open(path, platform::File::Mode::ReadWriteExclusive)) scan = ScanPending(pending, history, historyLength);
    else if (!Passing(pending.Problem())) scan.state = PendingState::Unreadable;  // a link, a folder, ...
    if (scan.state == PendingState::Lines) return scan;
    result.refusedPendingPath = path;
    result.pendingState = scan.state;
    pending.Close();
    return PendingScan{};
}

// Emptied first, so that a name that cannot go (a folder not writable; on Windows, a file still
// open) leaves nothing to add again; removed while still locked, so that no other run's line
// goes into it and is removed with it.
void RemovePending(platform::File& pending, const std::string& path) {
    pending.Truncate(0);
    platform::DeleteFileIfExists(path);
    pending.Close();
}

// Appends only: earlier lines are never rewritten. With pendingPath, the lines waiting there
// that the history lacks go first, in order, and the pending file goes once the history holds them.
Attempt AppendLine(const std::string& path, const std::string& line, const std::string& pendingPath,
                   RecordResult& result) {
    platform::File file;
    std::int64_t length = 0;
    if (const auto problem = OpenForAppend(file, path, length); problem != platform::OpenProblem::None)
        return Attempt{Attempt::Refused, problem};
    platform::File pending;
    const PendingScan scan = OpenPending(pending, pendingPath, file, length, result);
    const std::string lead = Lead(file, length);
    const bool written = file.Seek(length) && file.Write(lead.data(), lead.size()) &&
                         (!pending.IsOpen() || CopyMissingLines(pending, scan, file)) &&
                         file.Write(line.data(), line.size());
    if (!written) {
        Undo(file, path, length);
        return Attempt{Attempt::Failed, platform::OpenProblem::None};
    }
    if (pending.IsOpen()) RemovePending(pending, pendingPath);
    return Attempt{Attempt::Written, platform::OpenProblem::None};
}

// Keeps the newest by their last write, never the file just written: the names carry a local
// time, which a run in another time zone or a clock once set ahead puts out of order.
void PruneTraces(const std::string& folder, const std::string& justWritten) {
    std::vector<platform::FolderEntry> traces = platform::FilesIn(folder);
    std::erase_if(traces, [&](const auto& file) { return file.name == justWritten || !IsTraceFileName(file.name); });
    if (traces.size() < static_cast<std::size_t>(kTracesKept)) return;
    std::sort(traces.begin(), traces.end(),
              [](const auto& a, const auto& b) { return std::tie(a.modified, a.name) > std::tie(b.modified, b.name); });
    for (std::size_t i = kTracesKept - 1; i < traces.size(); ++i) platform::DeleteFileIfExists(folder + traces[i].name);
}

// Two runs in one second get their own files: a name is taken by creating it, so that two runs
// that find the same name free at once cannot both write it.
bool CreateFreeTrace(const std::string& folder, const RunRecord& record, platform::File& file, std::string& name) {
    const std::string first = TraceFileName(record);
    const std::string stem = first.substr(0, first.size() - kTraceSuffix.size());
    for (int n = 1; n < 100; ++n) {
        name = n == 1 ? first : stem + "_" + std::to_string(n) + std::string(kTraceSuffix);
        if (file.Open(folder + name, platform::File::Mode::CreateNew)) return true;
        const platform::OpenProblem problem = file.Problem();
        if (problem != platform::OpenProblem::Exists && problem != platform::OpenProblem::Locked) return false;
    }
    return false;
}

// traces/ must be a real folder of the user's own: through a link, pruning would delete
// another folder's files.
bool WriteTrace(const std::string& folder, RunRecord& record, const RunTrace& trace, RecordResult& result) {
    const std::string traces = folder + kTracesFolderName + platform::PathSeparator();
    if (!platform::MakeFolders(traces, 0777) || !platform::IsOwnFolder(traces)) return false;
    platform::File file;
    std::string name;
    if (!CreateFreeTrace(traces, record, file, name)) return false;
    result.tracePath = traces + name;
    const bool written = trace.WriteTo(file);
    file.Close();
    if (!written) {
        platform::DeleteFileIfExists(result.tracePath);
        return false;
    }
    record.traceName = name;
    PruneTraces(traces, record.traceName);
    return true;
}

// The line beside a history that took none, and why.
void WriteAside(const std::string& folder, const Attempt& history, const Attempt& pending, RecordResult& result) {
    result.blockedHistoryPath = result.historyPath;
    result.historyProblem = history.problem;
    result.historyPath = folder + kPendingName;
    result.historyWritten = result.historyPending = pending.kind == Attempt::Written;
    result.pendingProblem = pending.problem;
}

void WriteHistory(const std::string& folder, const RunRecord& record, RecordResult& result) {
    const std::string line = HistoryLine(record);
    result.historyPath = folder + kHistoryName;
    for (int tries = 1;; ++tries) {
        const Attempt history = AppendLine(result.historyPath, line, folder + kPendingName, result);
        if (history.kind != Attempt::Refused) {
            result.historyWritten = history.kind == Attempt::Written;
            return;
        }
        if (!Passing(history.problem) || tries >= kHistoryTries) {
            const Attempt pending = AppendLine(folder + kPendingName, line, "", result);
            if (pending.kind != Attempt::Refused || !Passing(pending.problem) || tries == kTries)
                return WriteAside(folder, history, pending, result);
        }
        platform::CurrentClock().Wait(kRetryStepMs);
    }
}

}  // namespace

// A new file beside the target takes its place once it is whole: the target is never cut short
// before the trace exists, and nothing opens a FIFO or a device. A link is never replaced: one
// that took the name's place since the start is looked for again right before the rename.
bool WriteTraceInPlaceOf(const RunTrace& trace, const std::string& path) {
    if (platform::KindOfPath(path) == platform::PathKind::Other || platform::IsSymbolicLink(path)) return false;
    for (int n = 1; n < 10; ++n) {
        const std::string temporary = path + ".new" + (n > 1 ? std::to_string(n) : "");
        platform::File file;
        if (!file.Open(temporary, platform::File::Mode::CreateNew)) continue;
        const bool written = trace.WriteTo(file);
        file.Close();
        if (written && !platform::IsSymbolicLink(path) && platform::RenameFile(temporary, path)) return true;
        platform::DeleteFileIfExists(temporary);
        return false;
    }
    return false;
}

RecordResult WriteRunRecord(const std::string& folder, RunRecord& record, const RunTrace& trace,
                            const std::string& extraTracePath) {
    RecordResult result;
    result.historyPath = folder + kHistoryName;
    const bool haveFolder = platform::MakeFolders(folder, 0777);
    result.traceWritten = haveFolder && WriteTrace(folder, record, trace, result);
    if (haveFolder) WriteHistory(folder, record, result);
    result.extraTracePath = extraTracePath;
    if (!extraTracePath.empty()) result.extraTraceWritten = WriteTraceInPlaceOf(trace, extraTracePath);
    return result;
}
