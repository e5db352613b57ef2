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
#include <vector>

#include "tests/e2e/TerminalProgram.h"

namespace {

using namespace std::chrono_literals;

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
    std::string printed;
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, got);
    close(output[0]);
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
