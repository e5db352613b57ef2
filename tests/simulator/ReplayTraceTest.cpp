// The replay of a recorded run, with the test as the program: what it sends after each write,
// how it compares the writes, and the traces it refuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "SimulatorProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelt-replay-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(*this / name, std::ios::binary) << text;
        return *this / name;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::string m_path;
};

struct Finished {
    int status = -1;
    std::string out, err;
};

// The simulator run to its end with its outputs in files; killed after 10 s, which fails the test.
Finished RunToEnd(const ScratchFolder& folder, const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open((folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open((folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        std::vector<char*> argv = {const_cast<char*>(ZELT_SIMULATOR)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(ZELT_SIMULATOR, argv.data());
        _exit(127);
    }
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return {-1, "", "it hung"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ScratchFolder::Read(folder / "out.txt"),
            ScratchFolder::Read(folder / "err.txt")};
}

struct BadTrace {
    const char* name;
    std::string text;
    std::string message;  // part of what the simulator says on standard error
};

void PrintTo(const BadTrace& bad, std::ostream* out) { *out << bad.name; }

const std::string kStart = "100 PC start # 2024-06-11T10:00:00+02:00 ZELT_Update 2.1.0.72\n";

const BadTrace kBadTraces[] = {
    {"Empty", "", "the trace is empty"},
    {"CutInALine", kStart + "200 PC->DEV write 3c 57\n300 DEV->PC re", "line 3: it is cut off"},
    {"BadHex", kStart + "200 PC->DEV write 3c 5g\n", "line 2: '5g' is not a byte in hex"},
    {"ReadWithoutBytes", kStart + "200 DEV->PC read\n", "line 2: it has no bytes"},
    {"TimeGoesBack", kStart + "200 PC->DEV write 3c\n150 DEV->PC read d0\n",
     "line 3: its time 150 us is before the time of the line above it (200 us)"},
    {"NoTime", kStart + "PC->DEV write 3c\n", "line 2: the time 'PC->DEV' is not a number of microseconds"},
    {"TimeTooLarge", kStart + "99999999999999999999999 PC close\n", "line 2: the time '9999999999999999999999"},
    {"HugeLine", kStart + "200 PC->DEV write" + std::string(3 << 20, 'a') + "\n",
     "line 2: it is longer than 1048576 characters"},
    {"HugeFold", kStart + "200 DEV->PC read 01 # and 99999999999 bytes more, not kept\n",
     "line 2: the note 'and 99999999999 bytes more, not kept' does not give a count"},
    {"PurgeWithoutCount", kStart + "200 PC purge-input # some bytes discarded\n", "line 2: the note 'some bytes"},
    {"NotATrace", "1039240511 PC->DEV poll c0 # poll 3\n", "line 1: not a trace of ZELT_Update"},
    // Counted in nanoseconds, the gap to this read would wrap around to almost nothing.
    {"TimeFarBeyondTheStart", kStart + "200 PC->DEV write c0\n18446744073709552 DEV->PC read d0\n",
     "line 3: its time 18446744073709552 us is more than 30 days after the trace's start (100 us)"},
    {"ControlBytesAreEscaped", "\x1b[2J\x07\n", "line 1: not a trace of ZELT_Update: it begins with '\\x1b[2J\\x07'"},
};

class RefusedTrace : public ::testing::TestWithParam<BadTrace> {};

// Refused before the line is made: a message naming the line and status 2, never a hang.
TEST_P(RefusedTrace, SaysWhatIsWrongAndEndsWithStatus2) {
    ScratchFolder folder;
    const std::string trace = folder.Write("run.trace", GetParam().text);
    const Finished run = RunToEnd(folder, {"--replay", trace});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("zelt-simulator: the trace " + trace + ": " + GetParam().message), std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "") << "a line was made for a trace that cannot be replayed";
}

std::string CaseName(const ::testing::TestParamInfo<BadTrace>& bad) { return bad.param.name; }

INSTANTIATE_TEST_SUITE_P(Traces, RefusedTrace, ::testing::ValuesIn(kBadTraces), CaseName);

// Only regular files are read, and never the file the simulator writes its log to.
TEST(RefusedTraceFile, AFifoAFolderTheOwnLogOrNoFileEndWithStatus2) {
    ScratchFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    const std::string trace = folder.Write("run.trace", kStart + "200 PC->DEV write 3c 57\n");
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--replay", folder / "fifo"}, "the trace " + (folder / "fifo") + ": it is a FIFO, not a regular file"},
        {{"--replay", folder / ""}, ": it is a folder, not a regular file"},
        {{"--replay", trace, "--log", trace}, ": it is the simulator's own file " + trace},
        {{"--replay", folder / "missing"}, "cannot open the trace " + (folder / "missing") + ": No such file"},
        {{"--replay", trace, "--replay-speed", "0"}, "--replay-speed: '0' is not a speed from 0.01 to 1000"},
    };
    for (const auto& c : cases) {
        const Finished run = RunToEnd(folder, c.args);
        EXPECT_EQ(run.status, 2) << c.message << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(ScratchFolder::Read(trace), kStart + "200 PC->DEV write 3c 57\n") << "the log replaced the trace";
}

// What a path names is looked at before it is opened: a FIFO, named or behind a link, is never
// opened, so a writer waiting on it is never let through (a device would get its modem lines
// raised).
TEST(RefusedTraceFile, AFifoIsNeverOpenedNotEvenThroughALink) {
    ScratchFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(symlink(fifo.c_str(), (folder / "link").c_str()), 0);
    for (const std::string& path : {fifo, folder / "link"}) {
        SCOPED_TRACE(path);
        std::atomic<bool> writerThrough{false};
        std::thread writer([&] {
            const int fd = open(fifo.c_str(), O_WRONLY);  // waits for a reader
            writerThrough = true;
            if (fd >= 0) close(fd);
        });
        const Finished run = RunToEnd(folder, {"--replay", path});
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(": it is a FIFO, not a regular file"), std::string::npos) << run.err;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(writerThrough) << "the simulator opened the FIFO";
        const int release = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (release >= 0) close(release);
    }
}

// The process's peak resident memory in KiB, from the kernel.
long PeakResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1;
}

Bytes B(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// The test plays the program: it sends the recorded writes and takes what the replay sends.
class ReplayAgainstTheTest : public ::testing::Test {
protected:
    void Start(const std::string& events) {
        trace = folder.Write("run.trace", kStart + events);
        replay = std::make_unique<SimulatorProcess>(std::vector<std::string>{"--replay", trace});
        ASSERT_TRUE(replay->Ready());
    }
    // Closes the line as the program does at the end of its run, and takes the report.
    std::string End(int expectedStatus) {
        replay->HangUp();
        EXPECT_EQ(replay->WaitForExit(5000), expectedStatus);
        return replay->RestOfOutput(1000);
    }

    ScratchFolder folder;
    std::string trace;
    std::unique_ptr<SimulatorProcess> replay;
};

// Unknown events are skipped; reads come after the write they followed, a folded run and a
// purge as filler that is never the ready byte, then the run's kept last read.
TEST_F(ReplayAgainstTheTest, SendsTheRecordedReadsFoldedRunsAndPurgesAfterTheirWrites) {
    Start("200 PC open # COM7 /dev/pts/9\n"
          "210 PC line-settings # 38400 baud 8N1\n"
          "220 PC something-new # from a later version\n"
          "230 XYZ other-kind 01 02\n"
          "300 PC->DEV write aa\n"
          "400 DEV->PC read 01\n"
          "401 DEV->PC read 02 # and 5 bytes more, not kept\n"
          "402 DEV->PC read 03 d0\n"
          "500 PC purge-input # 2 bytes discarded\n"
          "600 PC->DEV write bb cc\n"
          "700 DEV->PC read 21\n"
          "800 PC outcome # success\n");
    EXPECT_EQ(replay->ReceiveFor(300), Bytes{}) << "bytes came before the write they follow";
    replay->Send(B({0xaa}));
    EXPECT_EQ(replay->Receive(11), B({0x01, 0x02, 0x55, 0x55, 0x55, 0x55, 0x55, 0x03, 0xd0, 0x55, 0x55}));
    EXPECT_EQ(replay->ReceiveFor(200), Bytes{});
    replay->Send(B({0xbb, 0xcc}));
    EXPECT_EQ(replay->Receive(1), B({0x21}));
    const std::string report = End(0);
    EXPECT_NE(report.find("replayed: the same writes, outcome success\n"), std::string::npos) << report;
    EXPECT_NE(report.find("line settings were not compared"), std::string::npos) << report;
}

// Folded runs of 16 MiB each are streamed as the line takes them, never held in memory.
TEST_F(ReplayAgainstTheTest, FillerIsStreamedNotHeld) {
    std::string events = "300 PC->DEV write aa\n";
    for (int i = 0; i < 40; ++i)
        events += std::to_string(400 + i) + " DEV->PC read 01 # and 16777216 bytes more, not kept\n";
    Start(events + "500 PC->DEV write bb\n600 PC outcome # no-response\n");
    EXPECT_LT(PeakResidentKiB(replay->Pid()), 200 * 1024) << "the filler was built before the replay began";
    replay->Send(B({0xaa}));
    const Bytes first = replay->Receive(100000, 5000);
    ASSERT_EQ(first.size(), 100000u);
    EXPECT_EQ(first[0], 0x01);
    EXPECT_EQ(Bytes(first.begin() + 1, first.end()), Bytes(first.size() - 1, 0x55));
    EXPECT_LT(PeakResidentKiB(replay->Pid()), 200 * 1024);
    End(1);
}

// The recorded outcome is text from the trace: what reaches the terminal is escaped.
TEST_F(ReplayAgainstTheTest, TheRecordedOutcomeIsPrintedEscaped) {
    Start("300 PC->DEV write 3c 57\n"
          "400 PC outcome # \x1b[2J\x1b]0;T\x07\x1b]52;c;aGk=\x07ok\n");
    replay->Send(B({0x3c, 0x57}));
    const std::string report = End(0);
    EXPECT_NE(report.find("replayed: the same writes, outcome \\x1b[2J\\x1b]0;T\\x07\\x1b]52;c;aGk=\\x07ok\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find('\x1b'), std::string::npos);
}

// A program that writes otherwise is reported at the first byte that differs, with the whole
// recorded write and what came in its place.
TEST_F(ReplayAgainstTheTest, ReportsTheFirstWriteThatDiffers) {
    Start("300 PC->DEV write 1b 24 3a 55 39\n"
          "1500300 PC->DEV write 3c 24 3a 50 30 31 36 41 8c 11 ee ee ff ff 00 00 22 00 46 01 c0 00 00\n"
          "2000000 PC->DEV write 3c 57\n"
          "2300000 PC outcome # cancelled\n");
    replay->Send(B({0x1b, 0x24, 0x3a, 0x55, 0x39}));
    replay->Send(B({0x3c, 0x24, 0x3a, 0x50, 0x30, 0x31, 0x36, 0x41, 0x8c, 0x11, 0xee, 0xee, 0xff, 0xff, 0x00, 0x00,
                    0x22, 0x00, 0x46, 0x01, 0xc1, 0x00, 0x00}));
    EXPECT_EQ(replay->WaitForExit(5000), 1);
    const std::string report = replay->RestOfOutput(1000);
    EXPECT_NE(report.find("replayed: the writes differ at write 2 of 3, a poll, "), std::string::npos) << report;
    EXPECT_NE(report.find(" s after the start (1.500 s in the recording)\n"
                          "  expected: 3c 24 3a 50 30 31 36 41 8c 11 ee ee ff ff 00 00 22 00 46 01 c0 00 00\n"
                          "  received: 3c 24 3a 50 30 31 36 41 8c 11 ee ee ff ff 00 00 22 00 46 01 c1 00 00\n"),
              std::string::npos)
        << report;
}

// The program closing the line before the recorded writes are all in is a divergence too.
TEST_F(ReplayAgainstTheTest, AMissingWriteIsADivergence) {
    Start("300 PC->DEV write 3c 57\n400 PC->DEV write 3c 57\n500 PC outcome # cancelled\n");
    replay->Send(B({0x3c, 0x57}));
    const std::string report = End(1);
    EXPECT_NE(report.find("at write 2 of 2, \"<W\""), std::string::npos) << report;
    EXPECT_NE(report.find("  expected: 3c 57\n  received: (nothing)\n"), std::string::npos) << report;
}

// A "lost" that a failed write found: the line was gone before that write, which went nowhere.
TEST_F(ReplayAgainstTheTest, ALostFoundByAFailedWriteClosesTheLineBeforeThatWrite) {
    Start("300 PC->DEV write 1b 24 3a 55 39\n"
          "400 PC->DEV write 3c 3c 52 53 3c 23 43 31 34\n"
          "401 PC write-failed # other: Input/output error\n"
          "402 PC lost # the device has gone away\n"
          "900100 PC->DEV write 3c 57\n"
          "1100000 PC outcome # port-lost\n");
    replay->Send(B({0x1b, 0x24, 0x3a, 0x55, 0x39}));
    EXPECT_EQ(replay->ReceiveFor(1500), Bytes{});
    EXPECT_TRUE(replay->LineHungUp());
    EXPECT_EQ(replay->WaitForExit(3000), 0);
    const std::string report = replay->RestOfOutput(1000);
    EXPECT_NE(report.find("replayed: the same writes, outcome port-lost\n"
                          "the line was closed where the recording lost it: 2 later writes went nowhere and were not "
                          "compared\n"),
              std::string::npos)
        << report;
}

// A recorded "lost" closes the line after the write before it; later writes are not compared.
TEST_F(ReplayAgainstTheTest, ARecordedLostClosesTheLine) {
    Start("300 PC->DEV write 1b 24 3a 55 39\n"
          "400 PC->DEV write 3c 3c 52 53 3c 23 43 31 34\n"
          "900000 PC lost # the device has gone away\n"
          "900100 PC->DEV write 3c 57\n"
          "1100000 PC outcome # port-lost\n");
    replay->Send(B({0x1b, 0x24, 0x3a, 0x55, 0x39}));
    replay->Send(B({0x3c, 0x3c, 0x52, 0x53, 0x3c, 0x23, 0x43, 0x31, 0x34}));
    EXPECT_EQ(replay->ReceiveFor(1500), Bytes{});
    EXPECT_TRUE(replay->LineHungUp());
    EXPECT_EQ(replay->WaitForExit(3000), 0);
    const std::string report = replay->RestOfOutput(1000);
    EXPECT_NE(report.find("replayed: the same writes, outcome port-lost\n"
                          "the line was closed where the recording lost it: 1 later write went nowhere and was not compared\n"),
              std::string::npos)
        << report;
}

}  // namespace
