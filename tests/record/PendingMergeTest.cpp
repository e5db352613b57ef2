// The history and its pending file: a merge cut off at any point, two runs racing on the pending
// file, a pending file that holds no history, and a history that takes no line for a reason
// that is no lock.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "resources/Version.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestFolder.h"
#include "tests/record/KillPoint.h"
#include "record/RecordWriter.h"

namespace {

namespace fs = std::filesystem;
using platform::OpenProblem;

// Run n of a test: its own second, its own identity.
RunRecord Record(int n) {
    RunRecord record;
    const std::string second = (n < 10 ? "0" : "") + std::to_string(n);
    record.startTime = "2026-12-17T10:00:" + second + "+00:00";
    record.startStamp = "2026-12-17_10-00-" + second;
    record.runId = "2026-12-17T10:00:" + second + ".250000+00:00/" + std::to_string(4700 + n);
    record.version = kProgramVersion;
    record.port = 3;
    record.outcome = "success";
    return record;
}

// The line of run n as the writer completes it with its trace's name.
std::string LineOf(int n) {
    RunRecord record = Record(n);
    record.traceName = record.startStamp + "_success.trace";
    return HistoryLine(record);
}

std::string Lines(const std::vector<int>& runs) {
    std::string text;
    for (int n : runs) text += LineOf(n);
    return text;
}

// The runs whose whole lines the history holds, in their order; a torn line is none.
std::vector<int> RunsIn(const std::string& history, int runs) {
    std::vector<int> found;
    for (std::size_t at = 0, end; (end = history.find("\r\n", at)) != std::string::npos; at = end + 2)
        for (int n = 0; n < runs; ++n)
            if (history.compare(at, end + 2 - at, LineOf(n)) == 0) found.push_back(n);
    return found;
}

// Another run holding a file with its lock, for as long as the object lives or until Release.
class HeldFile {
public:
    explicit HeldFile(const std::string& path) : m_fd(open(path.c_str(), O_RDWR)) { flock(m_fd, LOCK_EX); }
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    void Release() {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// A fake clock that lets the test act at one wait: what another run does meanwhile.
class ClockWithStep : public FakeClock {
public:
    void Wait(std::uint32_t ms) override {
        FakeClock::Wait(ms);
        if (waits == stepAt) step();
    }
    int stepAt = 0;
    std::function<void()> step;
};

class PendingMerge : public ::testing::Test {
protected:
    PendingMerge() : scopedClock(clock) {
        trace.Start("2026-12-17T10:00:00+00:00", std::string("ZELT_Update ") + kProgramVersion);
        trace.Stop();
        fs::create_directories(state);
    }

    RecordResult Write(int n, const std::string& into = "") {
        RunRecord record = Record(n);
        return WriteRunRecord(into.empty() ? state : into, record, trace, "");
    }

    TestFolder folder;
    ClockWithStep clock;
    ScopedClock scopedClock;
    RunTrace trace;
    std::string state = folder / "state/";
};

// Runs 1 and 2 wait beside a held history; run 3 merges them and is killed at a point; run 4
// then finds every line that run 3 wrote and adds no line twice.
TEST_F(PendingMerge, AMergeCutOffAnywhereAddsNoLineTwice) {
    struct Cut {
        const char* where;
        KillAt call;
        const char* file;
        int nth;
        std::vector<int> runs;
    };
    const Cut cuts[] = {
        {"amid the waiting lines", KillAt::PartWrite, "history.csv", 1, {0, 1, 2, 4}},
        {"after the waiting lines", KillAt::Write, "history.csv", 1, {0, 1, 2, 4}},
        {"after the run's own line", KillAt::Write, "history.csv", 2, {0, 1, 2, 3, 4}},
        {"as the pending file is emptied", KillAt::Truncate, "history-pending.csv", 1, {0, 1, 2, 3, 4}},
        {"as the pending file is removed", KillAt::Unlink, "history-pending.csv", 1, {0, 1, 2, 3, 4}},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.where);
        const std::string into = folder / (std::string(cut.where) + "/");
        fs::create_directories(into);
        Write(0, into);
        {
            HeldFile spreadsheet(into + "history.csv");
            ASSERT_TRUE(Write(1, into).historyPending);
            ASSERT_TRUE(Write(2, into).historyPending);
        }
        ASSERT_TRUE(KilledAt(cut.call, cut.file, cut.nth, [&] { Write(3, into); }));
        const RecordResult next = Write(4, into);
        EXPECT_TRUE(next.historyWritten);
        const std::string history = ReadWholeFile(into + "history.csv");
        EXPECT_EQ(RunsIn(history, 5), cut.runs) << history;
        EXPECT_EQ(history.substr(0, HistoryHeader().size()), HistoryHeader());
        EXPECT_FALSE(fs::exists(into + "history-pending.csv"));
    }
}

// Run A holds the history and merges the pending file; run B, kept off the history, turns to the
// pending file just as A removes it and frees both: B's line reaches the history all the same.
TEST_F(PendingMerge, ARunKeptOffTheHistoryWhileAnotherMergesLosesNoLine) {
    folder.WriteFile("state/history.csv", HistoryHeader());
    folder.WriteFile("state/history-pending.csv", HistoryHeader() + LineOf(1));
    HeldFile history(state + "history.csv");
    HeldFile pending(state + "history-pending.csv");
    clock.stepAt = 13;  // B is at the pending file by now
    clock.step = [&] {
        folder.WriteFile("state/history.csv", HistoryHeader() + LineOf(1));
        fs::remove(state + "history-pending.csv");
        pending.Release();
        history.Release();
    };
    const RecordResult b = Write(2);
    EXPECT_TRUE(b.historyWritten);
    EXPECT_FALSE(b.historyPending);
    EXPECT_EQ(folder.ReadFile("state/history.csv"), HistoryHeader() + Lines({1, 2}));
    EXPECT_FALSE(fs::exists(state + "history-pending.csv"));
}

// Whatever the pending file holds, the run adds no byte of it unless it is a history: it is
// named, left as it is, and the run's own line goes to the history. It is read in parts, never
// whole: a large one costs no more memory than a small one.
TEST_F(PendingMerge, APendingFileThatHoldsNoHistoryIsLeftAsItIsAndNamed) {
    struct Case {
        const char* what;
        std::string text;
        std::int64_t sparseTo;  // made that long with a hole of NUL bytes
    };
    const Case cases[] = {
        {"another program's table", "name,size\r\nfw.bin,1024\r\n", 0},
        {"a line of too few columns", HistoryHeader() + LineOf(1) + "a,b,c\r\n", 0},
        {"NUL bytes after the header", HistoryHeader(), std::int64_t{64} << 20},
        {"a line without its end", HistoryHeader() + LineOf(1).substr(0, 30), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string into = folder / (std::string(c.what) + "/");
        fs::create_directories(into);
        folder.WriteFile(std::string(c.what) + "/history.csv", HistoryHeader());
        folder.WriteFile(std::string(c.what) + "/history-pending.csv", c.text);
        if (c.sparseTo > 0) fs::resize_file(into + "history-pending.csv", static_cast<std::uintmax_t>(c.sparseTo));
        const RecordResult result = Write(2, into);
        EXPECT_TRUE(result.historyWritten);
        EXPECT_EQ(result.refusedPendingPath, into + "history-pending.csv");
        EXPECT_EQ(result.pendingState, PendingState::NotAHistory);
        EXPECT_EQ(ReadWholeFile(into + "history.csv"), HistoryHeader() + LineOf(2));
        if (c.sparseTo > 0) EXPECT_EQ(fs::file_size(into + "history-pending.csv"), std::uintmax_t(c.sparseTo));
        else EXPECT_EQ(ReadWholeFile(into + "history-pending.csv"), c.text);
    }
}

// Lines of a history written before the run column existed, waiting under its old header, join
// the history once, even when a merge of them was cut off.
TEST_F(PendingMerge, LinesOfAnOlderHistoryJoinOnce) {
    const std::string header = HistoryHeader();
    const std::string oldHeader = header.substr(0, header.find(",run")) + "\r\n";
    std::string oldLine = LineOf(1);
    oldLine = oldLine.substr(0, oldLine.rfind(',')) + "\r\n";
    folder.WriteFile("state/history.csv", oldHeader + oldLine);
    folder.WriteFile("state/history-pending.csv", oldHeader + oldLine);
    Write(2);
    EXPECT_EQ(folder.ReadFile("state/history.csv"), oldHeader + oldLine + LineOf(2));
    EXPECT_FALSE(fs::exists(state + "history-pending.csv"));
}

struct Blocked {
    const char* what;
    std::function<void(const std::string& history)> make;
    OpenProblem problem;
};

// What stands in the history's place is named as it is. Only a lock is waited for; every other
// cause sends the line beside the history at once, and nothing is written through a link.
TEST_F(PendingMerge, AHistoryThatTakesNoLineIsReportedByItsRealCause) {
    folder.WriteFile("elsewhere.csv", "theirs\n");
    const Blocked causes[] = {
        {"a link", [&](const std::string& h) { fs::create_symlink(folder / "elsewhere.csv", h); }, OpenProblem::Link},
        {"a folder", [](const std::string& h) { fs::create_directory(h); }, OpenProblem::Folder},
        {"a pipe", [](const std::string& h) { mkfifo(h.c_str(), 0600); }, OpenProblem::NotAFile},
    };
    for (const Blocked& cause : causes) {
        SCOPED_TRACE(cause.what);
        const std::string into = folder / (std::string(cause.what) + "/");
        fs::create_directories(into);
        cause.make(into + "history.csv");
        const std::uint64_t waitedBefore = clock.waited;
        const RecordResult result = Write(1, into);
        EXPECT_EQ(result.historyProblem, cause.problem);
        EXPECT_EQ(result.blockedHistoryPath, into + "history.csv");
        EXPECT_TRUE(result.historyPending);
        EXPECT_EQ(result.historyPath, into + "history-pending.csv");
        EXPECT_EQ(ReadWholeFile(into + "history-pending.csv"), HistoryHeader() + LineOf(1));
        EXPECT_EQ(clock.waited, waitedBefore);
    }
    EXPECT_EQ(folder.ReadFile("elsewhere.csv"), "theirs\n");

    folder.WriteFile("state/history.csv", HistoryHeader());
    HeldFile otherRun(state + "history.csv");
    const RecordResult held = Write(2);
    EXPECT_EQ(held.historyProblem, OpenProblem::Locked);
    EXPECT_TRUE(held.historyPending);
    EXPECT_GE(clock.waited, 1000u);
}

// Root without the right to pass over file permissions: what any other user meets.
bool DropPermissionOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    return syscall(SYS_capset, &header, data) == 0;
}

// A user's own history made read-only, and one left to root by a run under sudo: told apart.
TEST_F(PendingMerge, AHistoryThatThisUserMayNotWriteIsToldFromAnotherUsers) {
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    struct Case {
        const char* what;
        uid_t owner;
        OpenProblem problem;
    };
    const Case cases[] = {
        {"read-only", geteuid(), OpenProblem::NoPermission},
        {"of another user", kNobody, OpenProblem::OtherOwner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!root && c.owner != geteuid()) continue;  // only root can leave a file to another user
        const std::string into = folder / (std::string(c.what) + "/");
        fs::create_directories(into);
        folder.WriteFile(std::string(c.what) + "/history.csv", HistoryHeader());
        ASSERT_EQ(chown((into + "history.csv").c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod((into + "history.csv").c_str(), c.owner == geteuid() ? 0444 : 0644), 0);
        const pid_t child = fork();
        if (child == 0) {
            if (root && !DropPermissionOverride()) _exit(100);
            const RecordResult result = Write(1, into);
            _exit(result.historyPending ? static_cast<int>(result.historyProblem) : 101);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(c.problem));
        EXPECT_EQ(ReadWholeFile(into + "history.csv"), HistoryHeader());
        EXPECT_EQ(ReadWholeFile(into + "history-pending.csv"), HistoryHeader() + LineOf(1));
    }
}

}  // namespace
