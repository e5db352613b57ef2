// The record's files where things go wrong: a full disk, a history held by another program,
// traces named out of order or kept behind a link, and the further trace that /T names.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <barrier>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/File.h"
#include "resources/Version.h"
#include "tests/record/KillPoint.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestFolder.h"
#include "record/RecordWriter.h"

namespace {

namespace fs = std::filesystem;

// Files may grow to `bytes` and no further, as on a full disk: a write past it falls short.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, m_old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

RunRecord Record(const std::string& stamp) {
    RunRecord record;
    record.startTime = stamp.substr(0, 10) + "T10:00:00+00:00";
    record.startStamp = stamp;
    record.runId = stamp + ".000000/4711";
    record.version = kProgramVersion;
    record.port = 3;
    record.firmwareName = "fw.bin";
    record.outcome = "success";
    return record;
}

// The line of a run with that stamp, as the writer completes it with its trace's name.
std::string LineOf(const std::string& stamp) {
    RunRecord record = Record(stamp);
    record.traceName = stamp + "_success.trace";
    return HistoryLine(record);
}

class RecordFiles : public ::testing::Test {
protected:
    RecordFiles() : scopedClock(clock) {
        trace.Start("2026-12-17T10:00:00+00:00", std::string("ZELT_Update ") + kProgramVersion);
        trace.Event("outcome", "success");
        trace.Stop();
        fs::create_directories(state);
    }

    RecordResult Write(const std::string& stamp, const std::string& extraTrace = "") {
        RunRecord record = Record(stamp);
        return WriteRunRecord(state, record, trace, extraTrace);
    }

    TestFolder folder;
    FakeClock clock;
    ScopedClock scopedClock;
    RunTrace trace;
    std::string state = folder / "state/";
};

// A full disk: the history keeps its bytes to the last one, the failure names history.csv,
// and no file is left that was not there before.
TEST_F(RecordFiles, AFullDiskLeavesTheHistoryAsItWasAndNamesIt) {
    const std::string before = HistoryHeader() + std::string(3996 - HistoryHeader().size() - 2, 'x') + "\r\n";
    folder.WriteFile("state/history.csv", before);
    RecordResult result;
    {
        ScopedFileSizeLimit full(4000);
        result = Write("2026-12-17_10-00-00");
    }
    EXPECT_EQ(folder.ReadFile("state/history.csv"), before);
    EXPECT_FALSE(result.historyWritten);
    EXPECT_EQ(result.historyPath, state + "history.csv");
    EXPECT_FALSE(fs::exists(state + "history-pending.csv"));

    const std::string fresh = folder / "fresh/";
    fs::create_directories(fresh);
    {
        ScopedFileSizeLimit full(10);
        RunRecord record = Record("2026-12-17_10-00-01");
        result = WriteRunRecord(fresh, record, trace, "");
    }
    EXPECT_FALSE(result.historyWritten);
    EXPECT_EQ(result.historyPath, fresh + "history.csv");
    EXPECT_FALSE(fs::exists(fresh + "history.csv"));
    EXPECT_FALSE(fs::exists(fresh + "history-pending.csv"));
}

// A line that had to wait beside a held history joins it at the next run, before that run's
// own line, and the pending file goes.
TEST_F(RecordFiles, PendingLinesJoinTheHistoryInOrderAtTheNextRun) {
    folder.WriteFile("state/history.csv", HistoryHeader());
    const int holder = open((state + "history.csv").c_str(), O_RDWR);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const RecordResult held = Write("2026-12-17_10-00-00");
    close(holder);
    EXPECT_TRUE(held.historyPending);
    EXPECT_EQ(held.historyPath, state + "history-pending.csv");

    const RecordResult next = Write("2026-12-17_10-00-01");
    EXPECT_TRUE(next.historyWritten);
    EXPECT_FALSE(next.historyPending);
    EXPECT_EQ(folder.ReadFile("state/history.csv"),
              HistoryHeader() + LineOf("2026-12-17_10-00-00") + LineOf("2026-12-17_10-00-01"));
    EXPECT_FALSE(fs::exists(state + "history-pending.csv"));
}

void SetModified(const std::string& path, time_t seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Traces named by a clock once set ahead (or another time zone) are older all the same: the
// trace just written stays, the oldest by their last write go, and files the program did not
// name are never touched.
TEST_F(RecordFiles, PruningKeepsTheNewestByTimeAndNeverTheOneJustWritten) {
    const std::string traces = state + "traces/";
    fs::create_directories(traces);
    for (int i = 0; i < 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2099-01-01_00-00-%02d_success.trace", 24 - i);  // newest named oldest
        folder.WriteFile("state/traces/" + std::string(name), "old");
        SetModified(traces + name, 1000000 + i);
    }
    folder.WriteFile("state/traces/notes.trace", "mine");
    SetModified(traces + "notes.trace", 1);
    const RecordResult result = Write("2026-12-17_10-00-00");
    ASSERT_TRUE(result.traceWritten);
    EXPECT_TRUE(fs::exists(result.tracePath));
    EXPECT_FALSE(fs::exists(traces + "2099-01-01_00-00-24_success.trace"));  // written first
    EXPECT_FALSE(fs::exists(traces + "2099-01-01_00-00-19_success.trace"));
    EXPECT_TRUE(fs::exists(traces + "2099-01-01_00-00-18_success.trace"));
    EXPECT_TRUE(fs::exists(traces + "2099-01-01_00-00-00_success.trace"));
    EXPECT_TRUE(fs::exists(traces + "notes.trace"));
}

// traces/ as a link to another folder: no trace is written there and none of its files goes.
TEST_F(RecordFiles, ATracesFolderThatIsALinkGetsNoTraceAndLosesNothing) {
    const std::string elsewhere = folder / "elsewhere/";
    fs::create_directories(elsewhere);
    for (int i = 0; i < 25; ++i)
        folder.WriteFile("elsewhere/2000-01-01_00-00-" + std::to_string(10 + i) + "_success.trace", "theirs");
    fs::create_directory_symlink(elsewhere, state + "traces");
    const RecordResult result = Write("2026-12-17_10-00-00");
    EXPECT_FALSE(result.traceWritten);
    EXPECT_TRUE(result.historyWritten);
    EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 25);
}

// The further trace takes the file's place only when whole; what is not a regular file is refused
// without being opened (a FIFO would block for good).
TEST_F(RecordFiles, TheFurtherTraceReplacesOnlyARegularFileAndWhole) {
    folder.WriteFile("old.trace", std::string(100000, '\x01'));
    EXPECT_TRUE(Write("2026-12-17_10-00-00", folder / "old.trace").extraTraceWritten);
    const std::string written = folder.ReadFile("old.trace");
    EXPECT_EQ(written.find('\x01'), std::string::npos);
    EXPECT_NE(written.find(" PC outcome # success"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "old.trace.new"));

    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    fs::create_directories(folder / "a-folder");
    for (const char* name : {"fifo", "a-folder"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Write("2026-12-17_10-00-01", folder / name).extraTraceWritten);
    }
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
}

// A history that another run has just created and not yet written: this run waits for it rather
// than writing its own header and line at the same offset, which one of the two would overwrite.
TEST_F(RecordFiles, AHistoryJustCreatedByAnotherRunIsWaitedFor) {
    platform::File creator;
    ASSERT_TRUE(creator.Open(state + "history.csv", platform::File::Mode::CreateNew));
    const RecordResult result = Write("2026-12-17_10-00-00");
    EXPECT_TRUE(result.historyPending);
    EXPECT_EQ(folder.ReadFile("state/history.csv"), "");
    EXPECT_EQ(folder.ReadFile("state/history-pending.csv"), HistoryHeader() + LineOf("2026-12-17_10-00-00"));
}

// Another run locks a new history between this run's creation of it and this run's lock, and
// writes its line: this run's line follows it rather than overwriting it.
TEST_F(RecordFiles, AHistoryWrittenBetweenItsCreationAndItsLockIsAddedTo) {
    const std::string theirs = HistoryHeader() + LineOf("2026-12-17_09-59-59");
    BeforeLockOf("history.csv", [&] { std::ofstream(state + "history.csv", std::ios::binary) << theirs; });
    const RecordResult result = Write("2026-12-17_10-00-00");
    BeforeLockOf("", nullptr);
    EXPECT_TRUE(result.historyWritten);
    EXPECT_FALSE(result.historyPending);
    EXPECT_EQ(folder.ReadFile("state/history.csv"), theirs + LineOf("2026-12-17_10-00-00"));
}

// Runs of the same second and outcome ending together, into a new state folder: each keeps a
// trace of its own and its line, in the history or waiting beside it. The races are narrow, so
// four runs end together, many times over. Their waits for each other are real, as a run's are.
TEST_F(RecordFiles, RunsEndingTogetherEachKeepTheirTraceAndLine) {
    ScopedClock systemClock(platform::SystemClock());
    constexpr int kRuns = 4;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        const std::string place = folder / ("together" + std::to_string(round) + "/");
        fs::create_directories(place);
        std::vector<RunRecord> records(kRuns, Record("2026-12-17_10-00-00"));
        for (int i = 0; i < kRuns; ++i) records[std::size_t(i)].runId += std::to_string(i);
        std::barrier start(kRuns);
        std::vector<std::thread> runs;
        for (RunRecord& record : records)
            runs.emplace_back([&] {
                start.arrive_and_wait();
                EXPECT_TRUE(WriteRunRecord(place, record, trace, "").historyWritten);
            });
        for (std::thread& run : runs) run.join();

        std::set<std::string> traceNames;
        std::string lines;
        for (const char* name : {"history.csv", "history-pending.csv"})
            lines += ReadWholeFile(place + name);
        for (const RunRecord& record : records) {
            traceNames.insert(record.traceName);
            EXPECT_TRUE(fs::exists(place + "traces/" + record.traceName));
            EXPECT_NE(lines.find(HistoryLine(record)), std::string::npos) << lines;
        }
        ASSERT_EQ(traceNames.size(), std::size_t(kRuns));
    }
}

}  // namespace
