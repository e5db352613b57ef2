#include "update/RecordWriter.h"

#include <algorithm>
#include <vector>

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Paths.h"

namespace {

constexpr const char* kHistoryName = "history.csv";
// Where the line goes when a spreadsheet holds the history past the retries.
constexpr const char* kHistoryAsideName = "history-pending.csv";
constexpr std::uint32_t kRetryStepMs = 100;
constexpr int kRetries = 10;

// A file locked by another program is tried again for at most a second in all.
bool OpenExisting(platform::File& file, const std::string& path) {
    for (int attempt = 0;; ++attempt) {
        if (file.Open(path, platform::File::Mode::ReadWriteExclusive)) return true;
        if (attempt == kRetries) return false;
        platform::CurrentClock().Wait(kRetryStepMs);
    }
}

// What goes before the line: the header in an empty file, a line break after an unfinished one.
std::string Lead(platform::File& file, std::int64_t length) {
    if (length == 0) return HistoryHeader();
    char last = '\n';
    if (!file.Seek(length - 1) || file.Read(&last, 1) != 1) return "\r\n";
    return last == '\n' ? std::string() : "\r\n";
}

// Appends only: earlier lines are never rewritten.
bool AppendLine(const std::string& path, const std::string& line) {
    platform::File file;
    if (!platform::FileExists(path)) {
        const std::string text = HistoryHeader() + line;
        return file.Open(path, platform::File::Mode::CreateReadWrite) && file.Write(text.data(), text.size());
    }
    if (!OpenExisting(file, path)) return false;
    const std::int64_t length = file.Length();
    if (length < 0) return false;
    const std::string text = Lead(file, length) + line;
    return file.Seek(length) && file.Write(text.data(), text.size());
}

bool IsTraceName(const std::string& name) { return name.size() > 6 && name.ends_with(".trace"); }

// Names begin with the start time, so the oldest sort first.
void PruneTraces(const std::string& folder) {
    std::vector<std::string> names = platform::FileNamesIn(folder);
    names.erase(std::remove_if(names.begin(), names.end(), [](const auto& n) { return !IsTraceName(n); }), names.end());
    if (names.size() <= static_cast<std::size_t>(kTracesKept)) return;
    std::sort(names.begin(), names.end());
    for (std::size_t i = 0; i + kTracesKept < names.size(); ++i) platform::DeleteFileIfExists(folder + names[i]);
}

// Two runs in one second get their own files.
std::string FreeTraceName(const std::string& folder, const RunRecord& record) {
    const std::string name = TraceFileName(record);
    std::string candidate = name;
    for (int n = 2; platform::FileExists(folder + candidate) && n < 100; ++n)
        candidate = name.substr(0, name.size() - 6) + "_" + std::to_string(n) + ".trace";
    return candidate;
}

bool WriteTrace(const std::string& folder, RunRecord& record, const RunTrace& trace, RecordResult& result) {
    const std::string traces = folder + "traces" + platform::PathSeparator();
    if (!platform::MakeFolders(traces, 0777)) return false;
    record.traceName = FreeTraceName(traces, record);
    result.tracePath = traces + record.traceName;
    if (!trace.WriteTo(result.tracePath)) {
        platform::DeleteFileIfExists(result.tracePath);
        record.traceName.clear();
        return false;
    }
    PruneTraces(traces);
    return true;
}

}  // namespace

RecordResult WriteRunRecord(const std::string& folder, RunRecord& record, const RunTrace& trace,
                            const std::string& extraTracePath) {
    RecordResult result;
    result.historyPath = folder + kHistoryName;
    const bool haveFolder = platform::MakeFolders(folder, 0777);
    result.traceWritten = haveFolder && WriteTrace(folder, record, trace, result);
    const std::string line = HistoryLine(record);
    result.historyWritten = haveFolder && AppendLine(result.historyPath, line);
    if (haveFolder && !result.historyWritten && platform::FileExists(result.historyPath)) {
        result.historyPath = folder + kHistoryAsideName;
        result.historyWritten = AppendLine(result.historyPath, line);
    }
    result.extraTracePath = extraTracePath;
    if (!extraTracePath.empty()) result.extraTraceWritten = trace.WriteTo(extraTracePath);
    return result;
}
