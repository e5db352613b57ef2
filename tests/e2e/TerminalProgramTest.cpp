// The built program in the terminal host against the simulator: signals and lost output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/e2e/SimulatorTraffic.h"
#include "tests/simulator/SimulatorProcess.h"
#include "tests/support/TestFolder.h"

namespace {

using namespace std::chrono_literals;

class TerminalProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder / "config/Quendrel Systems");
        std::filesystem::create_directories(folder / "tmp");
    }

    void StartSimulator(std::vector<std::string> faults) {
        std::vector<std::string> args = {"--once", "--log", folder / "traffic.log", "--image", folder / "received.bin"};
        args.insert(args.end(), faults.begin(), faults.end());
        simulator = std::make_unique<SimulatorProcess>(args, false);
        ASSERT_TRUE(simulator->Ready()) << "the simulator did not start";
        folder.WriteFile("config/Quendrel Systems/serial-ports.conf", "COM7=" + simulator->Path() + "\n");
    }

    // Starts ZELT_Update /C7 in the terminal host, input not a terminal, both outputs to `output`.
    void StartProgram(int output) {
        program = fork();
        if (program != 0) return;
        setenv("ZELT_UPDATE_HOST", "terminal", 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("TMPDIR", (folder / "tmp").c_str(), 1);
        unsetenv("XDG_RUNTIME_DIR");
        int input = open("/dev/null", O_RDONLY);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execl(ZELT_PROGRAM_PATH, ZELT_PROGRAM_PATH, "/C7", static_cast<char*>(nullptr));
        _exit(127);
    }

    // The exit status, 128 + the signal when a signal ended it, or -1 when still running.
    int WaitForProgram(std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (waitpid(program, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) return -1;
            std::this_thread::sleep_for(10ms);
        }
        program = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Everything printed on the pipe until the program closed it.
    static std::string ReadAll(int fd) {
        std::string printed;
        char buffer[4096];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) printed.append(buffer, got);
        close(fd);
        return printed;
    }

    bool WaitForTraffic(const std::string& kind) const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (FirstOfKind(ReadTrafficLog(folder / "traffic.log"), kind) < 0) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    void TearDown() override {
        if (program <= 0) return;
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
    }

    TestFolder folder;
    std::unique_ptr<SimulatorProcess> simulator;
    pid_t program = -1;
};

class SignalWhileArmed : public TerminalProgram, public ::testing::WithParamInterface<int> {};

// A closed terminal window (SIGHUP) stops the run as Ctrl+C and SIGTERM do: "<W" to the Base,
// the line closed, the image and its private folder gone.
TEST_P(SignalWhileArmed, StopsTheRunThroughTheCancelPath) {
    StartSimulator({"--silent-at", "ready"});
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    StartProgram(output[1]);
    close(output[1]);
    ASSERT_TRUE(WaitForTraffic("poll"));
    ASSERT_EQ(kill(program, GetParam()), 0);
    EXPECT_EQ(WaitForProgram(10s), 130);
    const std::string printed = ReadAll(output[0]);
    EXPECT_NE(printed.find("\nInterrupted.\n"), std::string::npos) << printed;

    simulator->WaitForExit(3000);
    const std::vector<TrafficEvent> log = ReadTrafficLog(folder / "traffic.log");
    const int last = LastFromPc(log);
    ASSERT_GE(last, 0);
    EXPECT_EQ(log[static_cast<std::size_t>(last)].kind, "raw:<W");
    EXPECT_GT(FirstOfKind(log, "hangup"), last) << "the line was not closed after \"<W\"";
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp")) << "the temporary folder was left behind";
}

std::string SignalName(const ::testing::TestParamInfo<int>& signal) {
    return signal.param == SIGHUP ? "SIGHUP" : signal.param == SIGTERM ? "SIGTERM" : "SIGINT";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileArmed, ::testing::Values(SIGINT, SIGTERM, SIGHUP), SignalName);

// The other stages: while the Base is prepared, the interrupt waits for the Begin sequence and
// then cancels the armed run; during the pages it takes two, and the Base is stopped.
struct StageCase {
    const char* stage;
    const char* reachedBy;  // the traffic that shows the stage has begun
    int signals;
    const char* printed;
};

void PrintTo(const StageCase& stage, std::ostream* out) { *out << stage.stage; }

class SignalInStage : public TerminalProgram, public ::testing::WithParamInterface<std::tuple<StageCase, int>> {};

TEST_P(SignalInStage, EndsTheRunWith130AndStopsTheBase) {
    const auto& [stage, signal] = GetParam();
    StartSimulator({"--ready-after", "3"});
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    StartProgram(output[1]);
    close(output[1]);
    ASSERT_TRUE(WaitForTraffic(stage.reachedBy));
    for (int i = 0; i < stage.signals; ++i) {
        ASSERT_EQ(kill(program, signal), 0);
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(WaitForProgram(20s), 130);
    const std::string printed = ReadAll(output[0]);
    EXPECT_NE(printed.find(stage.printed), std::string::npos) << printed;
    simulator->WaitForExit(3000);
    const std::vector<TrafficEvent> log = ReadTrafficLog(folder / "traffic.log");
    const int last = LastFromPc(log);
    ASSERT_GE(last, 0);
    EXPECT_EQ(log[static_cast<std::size_t>(last)].kind, "raw:<W");
    EXPECT_LT(FirstOfKind(log, "end-marker"), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp")) << "the temporary folder was left behind";
}

const StageCase kStages[] = {
    {"Preparation", "raw:<<RS<#C14", 1, "\nInterrupted.\n"},
    {"Transfer", "page-header:2", 2, "Interrupted: the transfer was aborted after page "},
};

INSTANTIATE_TEST_SUITE_P(Signals, SignalInStage, ::testing::Combine(::testing::ValuesIn(kStages),
                                                                    ::testing::Values(SIGINT, SIGTERM, SIGHUP)),
                         [](const ::testing::TestParamInfo<std::tuple<StageCase, int>>& test) {
                             return std::string(std::get<0>(test.param).stage) + "_" +
                                    SignalName({std::get<1>(test.param), 0});
                         });

// `ZELT_Update | tee log` with tee gone: the update still runs to its end.
TEST_F(TerminalProgram, OutputToAClosedPipeDoesNotEndTheRun) {
    StartSimulator({"--ready-after", "1"});
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    close(output[0]);
    StartProgram(output[1]);
    close(output[1]);
    EXPECT_EQ(WaitForProgram(60s), 0);
    simulator->WaitForExit(3000);
    EXPECT_GT(std::filesystem::file_size(folder / "received.bin"), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(folder / "tmp"));
}

}  // namespace
