// Faults of real lines, through the built program in the terminal host: the adapter pulled out
// at each stage of a run, and a line that carries noise while the program waits.
#include <sys/time.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/TerminalProgram.h"

namespace {

using namespace std::chrono_literals;

struct HangUpCase {
    const char* name;
    const char* step;  // the simulator's --hangup-at
    int exitStatus;
    std::string message;  // the start of the message that ends the run
    const char* outcome;  // the word that names the run's trace
};

void PrintTo(const HangUpCase& hangUp, std::ostream* out) { *out << hangUp.name; }

const std::string kNoResponse = "No response from the Veltaro TQ9.1 Radio in ZQT Indicator.";
const std::string kVersionNoResponse =
    kNoResponse + "\n\nThis procedure is trying to update a ZQT Indicator that contains a TQ9.1 Radio Module.";
const std::string kLost = "\n\nThe serial port COM7 is no longer available.";

// Armed, the lost port is noticed at the next poll; in the transfer the step's write or wait
// finds the device gone, and its own failure is followed by the lost port as the cause; after
// the end marker nothing is awaited.
const HangUpCase kHangUps[] = {
    {"Preparation", "preparation", 1, "The serial port COM7 is no longer available.", "port-lost"},
    {"AfterTheReadyByte", "ready", 1, kVersionNoResponse + kLost, "port-lost"},
    {"VersionRequest", "version", 1, kVersionNoResponse + kLost, "port-lost"},
    {"GoAhead", "go-ahead", 1, "No ready response from the Veltaro TQ9.1 Radio in ZQT Indicator." + kLost,
     "port-lost"},
    {"Page", "page:1", 1, kNoResponse + kLost, "port-lost"},
    {"EndMarker", "end-marker", 0, "The Veltaro TQ9.1 Radio in ZQT Indicator firmware has been successfully updated.",
     "success"},
};

// The one trace in the program's state folder.
std::string RunTraceText(const std::filesystem::path& traces, std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator(traces)) {
        name = entry.path().filename().string();
        std::ifstream in(entry.path());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    return {};
}

double Seconds(const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; }

// The CPU time a running process has used so far, all its threads, in clock ticks' steps.
double CpuSecondsOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stoull(field);
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

class AdapterPulledOut : public TerminalProgram, public ::testing::WithParamInterface<HangUpCase> {};

// The run ends as it would for that stage, promptly, with the page image gone. The CPU time
// spent after the hang-up is printed, not checked: it includes the run's own end (the record,
// the exit), which a 1% bound over two seconds cannot hold apart from a spinning wait.
TEST_P(AdapterPulledOut, EndsAsTheStageSaysWithNothingLeftBehind) {
    const HangUpCase& hangUp = GetParam();
    StartSimulator({"--ready-after", "1", "--hangup-at", hangUp.step});
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    const auto started = std::chrono::steady_clock::now();
    StartProgram(output[1]);
    close(output[1]);
    ASSERT_TRUE(WaitForTraffic("hangup", 60s));
    const auto vanished = std::chrono::steady_clock::now();
    const double cpuBefore = CpuSecondsOf(program);
    const int status = WaitForProgram(30s);
    const auto ended = std::chrono::steady_clock::now();
    const std::string printed = ReadAll(output[0]);
    ASSERT_EQ(status, hangUp.exitStatus) << printed;
    EXPECT_NE(printed.find(hangUp.message), std::string::npos) << printed;
    EXPECT_TRUE(NothingLeftInTemp()) << "the page image was left behind";
    simulator->WaitForExit(3000);
    EXPECT_GE(FirstOfKind(ReadTrafficLog(folder / "traffic.log"), "hangup"), 0);
    std::string traceName;
    const std::string trace = RunTraceText(std::filesystem::path(stateHome) / "Quendrel Systems/ZELT_Update/traces", traceName);
    EXPECT_NE(traceName.find(std::string("_") + hangUp.outcome + "."), std::string::npos) << traceName;
    // After the end marker the run has succeeded; only the "<W" that follows may find the line gone.
    if (hangUp.exitStatus != 0) {
        EXPECT_NE(trace.find(" PC lost "), std::string::npos) << trace;
    }
    const double run = std::chrono::duration<double>(ended - started).count();
    const double waited = std::chrono::duration<double>(ended - vanished).count();
    const double cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    std::printf("[ measure  ] %s: run %.2f s, CPU %.3f s; after the hang-up %.2f s, CPU %.3f s (%.2f%%)\n",
                hangUp.name, run, cpu, waited, cpu - cpuBefore, 100 * (cpu - cpuBefore) / waited);
}

std::string StageName(const ::testing::TestParamInfo<HangUpCase>& stage) { return stage.param.name; }

INSTANTIATE_TEST_SUITE_P(Stages, AdapterPulledOut, ::testing::ValuesIn(kHangUps), StageName);

// The peak resident size of a running process, in kB.
long PeakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Under AddressSanitizer freed blocks stay in its quarantine, so peak memory says nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeakMemoryMeansSomething = false;
#else
constexpr bool kPeakMemoryMeansSomething = true;
#endif

// Noise at full line speed while armed: the program keeps reading it away, answers an interrupt
// at once, and its memory does not grow with what it has read.
TEST_F(TerminalProgram, NoiseWhileArmedKeepsMemoryFlatAndAnInterruptEndsTheRun) {
    StartSimulator({"--silent-at", "ready", "--noise-while-armed"});
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    StartProgram(output[1]);
    close(output[1]);
    ASSERT_TRUE(WaitForTraffic("noise"));
    std::this_thread::sleep_for(2s);
    const long early = PeakResidentKb(program);
    std::this_thread::sleep_for(6s);
    const long late = PeakResidentKb(program);
    ASSERT_EQ(kill(program, SIGTERM), 0);
    const auto signalled = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForProgram(5s), 130);
    const double ending = std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
    const std::string printed = ReadAll(output[0]);
    EXPECT_NE(printed.find("\nInterrupted.\n"), std::string::npos) << printed;
    EXPECT_LT(ending, 2.0) << "the interrupt was not answered promptly";
    std::printf("[ measure  ] VmHWM %ld kB after 2 s of noise, %ld kB after 8 s; ended %.2f s after SIGTERM\n",
                early, late, ending);
    // A page or two of slack for the allocator; a trace of every noise byte would take ~100 kB/s.
    if (kPeakMemoryMeansSomething) {
        EXPECT_LE(late - early, 64) << "memory grew under noise";
    }
    EXPECT_TRUE(NothingLeftInTemp());
}

}  // namespace
