#include "update/RecordWriter.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

namespace {

constexpr const char* kHistoryName = "history.csv";
// Where the line goes when a spreadsheet holds the history past the retries.
constexpr const char* kPendingName = "history-pending.csv";
constexpr std::uint32_t kRetryStepMs = 100;
constexpr int kRetries = 10;

enum class Append { Written, Held, Failed };

// A file locked by another program is tried again for at most a second in all.
bool OpenExisting(platform::File& file, const std::string& path) {
    for (int attempt = 0;; ++attempt) {
        if (file.Open(path, platform::File::Mode::ReadWriteExclusive)) return true;
        if (attempt == kRetries) return false;
        platform::CurrentClock().Wait(kRetryStepMs);
    }
}

// The file opened for appending at length: a new one (length 0), or the existing one locked.
Append OpenForAppend(platform::File& file, const std::string& path, std::int64_t& length) {
    length = 0;
    if (file.Open(path, platform::File::Mode::CreateNew)) return Append::Written;
    if (!platform::FileExists(path)) return Append::Failed;
    if (!OpenExisting(file, path)) return Append::Held;
    length = file.Length();
    return length < 0 ? Append::Failed : Append::Written;
}

// What goes before the lines: the header in an empty file, a line break after an unfinished one.
std::string Lead(platform::File& file, std::int64_t length) {
    if (length == 0) return HistoryHeader();
    char last = '\n';
    if (!file.Seek(length - 1) || file.Read(&last, 1) != 1) return "\r\n";
    return last == '\n' ? std::string() : "\r\n";
}

// Everything in one write; what a short write left (a full disk) is cut away again, and a file
// that this left empty goes, so no half line and no empty file stays behind.
bool WriteWhole(platform::File& file, const std::string& path, std::int64_t length, const std::string& text) {
    if (file.Seek(length) && file.Write(text.data(), text.size())) return true;
    file.Truncate(length);
    if (length == 0) {
        file.Close();
        platform::DeleteFileIfExists(path);
    }
    return false;
}

bool EndsWith(platform::File& file, std::int64_t length, const std::string& text) {
    const auto size = static_cast<std::int64_t>(text.size());
    if (length < size || !file.Seek(length - size)) return false;
    std::string tail(text.size(), '\0');
    return file.Read(tail.data(), tail.size()) == size && tail == text;
}

std::string ReadAll(platform::File& file) {
    const std::int64_t length = file.Length();
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length <= 0 || !file.Seek(0) || file.Read(text.data(), text.size()) != length) return std::string();
    return text;
}

// The lines that waited in the pending file, without its header. The pending file stays open
// and locked until the history holds them. Lines that a run appended before it could remove the
// pending file (a crash in between) are at the history's end already: they are not added twice.
std::string TakePending(platform::File& pending, const std::string& path, platform::File& history,
                        std::int64_t historyLength) {
    if (!platform::FileExists(path) || !pending.Open(path, platform::File::Mode::ReadWriteExclusive)) return "";
    std::string lines = ReadAll(pending);
    const std::string header = HistoryHeader();
    if (lines.compare(0, header.size(), header) == 0) lines.erase(0, header.size());
    if (!lines.empty() && lines.back() != '\n') lines += "\r\n";
    return EndsWith(history, historyLength, lines) ? std::string() : lines;
}

// Appends only: earlier lines are never rewritten. With pendingPath, the lines waiting there go
// first, in order, and the pending file is removed once the history holds them.
Append AppendLine(const std::string& path, const std::string& line, const std::string& pendingPath) {
    platform::File file;
    std::int64_t length = 0;
    const Append opened = OpenForAppend(file, path, length);
    if (opened != Append::Written) return opened;
    platform::File pending;
    const std::string waiting = pendingPath.empty() ? "" : TakePending(pending, pendingPath, file, length);
    if (!WriteWhole(file, path, length, Lead(file, length) + waiting + line)) return Append::Failed;
    if (pending.IsOpen()) platform::DeleteFileIfExists(pendingPath);
    return Append::Written;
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

// Two runs in one second get their own files.
std::string FreeTraceName(const std::string& folder, const RunRecord& record) {
    const std::string name = TraceFileName(record);
    std::string candidate = name;
    for (int n = 2; platform::FileExists(folder + candidate) && n < 100; ++n)
        candidate = name.substr(0, name.size() - 6) + "_" + std::to_string(n) + ".trace";
    return candidate;
}

// traces/ must be a real folder of the user's own: through a link, pruning would delete
// another folder's files.
bool WriteTrace(const std::string& folder, RunRecord& record, const RunTrace& trace, RecordResult& result) {
    const std::string traces = folder + "traces" + platform::PathSeparator();
    if (!platform::MakeFolders(traces, 0777) || !platform::IsOwnFolder(traces)) return false;
    record.traceName = FreeTraceName(traces, record);
    result.tracePath = traces + record.traceName;
    if (!trace.WriteTo(result.tracePath)) {
        platform::DeleteFileIfExists(result.tracePath);
        record.traceName.clear();
        return false;
    }
    PruneTraces(traces, record.traceName);
    return true;
}

void WriteHistory(const std::string& folder, const RunRecord& record, RecordResult& result) {
    const std::string line = HistoryLine(record);
    result.historyPath = folder + kHistoryName;
    const Append appended = AppendLine(result.historyPath, line, folder + kPendingName);
    result.historyWritten = appended == Append::Written;
    if (appended != Append::Held) return;
    result.historyPath = folder + kPendingName;
    result.historyWritten = result.historyPending = AppendLine(result.historyPath, line, "") == Append::Written;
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
