// The built program in the terminal host against the simulator: signals and lost output.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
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
    const std::string printed = ReadAll(output[0]);
    EXPECT_NE(printed.find("\nInterrupted.\n"), std::string::npos) << printed;

    simulator->WaitForExit(3000);
    const std::vector<TrafficEvent> log = ReadTrafficLog(folder / "traffic.log");
    const int last = LastFromPc(log);
    ASSERT_GE(last, 0);
    EXPECT_EQ(log[static_cast<std::size_t>(last)].kind, "raw:<W");
    EXPECT_GT(FirstOfKind(log, "hangup"), last) << "the line was not closed after \"<W\"";
    EXPECT_TRUE(NothingLeftInTemp()) << "the temporary folder was left behind";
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
    EXPECT_TRUE(NothingLeftInTemp()) << "the temporary folder was left behind";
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

// SIGXFSZ and SIGPIPE only stand for writes that fail; they never end the program.
TEST_F(TerminalProgram, SignalsOfFailedWritesDoNotEndTheRun) {
    StartSimulator({"--silent-at", "ready"});
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    StartProgram(output[1]);
    close(output[1]);
    ASSERT_TRUE(WaitForTraffic("poll"));
    ASSERT_GT(program, 0);
    for (int signal : {SIGXFSZ, SIGPIPE}) ASSERT_EQ(kill(program, signal), 0);
    // A program that ended is reaped and its id forgotten: nothing is signalled after that.
    ASSERT_EQ(WaitForProgram(1s), -1) << "a signal of a failed write ended the program";
    ASSERT_GT(program, 0);
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(WaitForProgram(10s), 130);
}

// Without a runtime folder every copy shares $TMPDIR/ZELT_Update-<uid>: a run killed while armed
// leaves its folder there, and the next start, in another copy, removes it.
TEST_F(TerminalProgram, TheFolderOfAKilledRunIsRemovedByTheNextStart) {
    namespace fs = std::filesystem;
    const fs::path runFolders = folder / ("tmp/ZELT_Update-" + std::to_string(geteuid()));
    StartSimulator({"--silent-at", "ready"});
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    StartProgram(output[1]);
    close(output[1]);
    ASSERT_TRUE(WaitForTraffic("poll"));
    ASSERT_EQ(kill(program, SIGKILL), 0);
    EXPECT_EQ(WaitForProgram(10s), 128 + SIGKILL);
    close(output[0]);
    ASSERT_EQ(std::distance(fs::directory_iterator(runFolders), {}), 1);
    const fs::path killed = fs::directory_iterator(runFolders)->path();
    ASSERT_TRUE(fs::exists(killed / "Hex.tmp"));

    ASSERT_EQ(pipe(output), 0);
    StartProgram(output[1]);
    close(output[1]);
    for (int i = 0; i < 500 && fs::exists(killed); ++i) std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(fs::exists(killed));
    ASSERT_EQ(kill(program, SIGTERM), 0);
    EXPECT_EQ(WaitForProgram(10s), 130);
    close(output[0]);
    EXPECT_TRUE(NothingLeftInTemp());
}

// Under a file size limit a write past it fails as on a full disk: the page image (40 KiB) cannot
// be written under 20 KiB, and the run ends through its failure path, the Base stopped and no image
// left; above the image, the update succeeds and says so in its status, whatever its record.
TEST_F(TerminalProgram, AFileSizeLimitFailsWritesAsAFullDiskDoes) {
    struct Case {
        rlim_t limit;
        int status;
    };
    for (const Case& c : {Case{20 * 1024, 1}, Case{48 * 1024, 0}}) {
        SCOPED_TRACE(c.limit);
        StartSimulator({"--ready-after", "1"});
        fileSizeLimit = c.limit;
        int output[2];
        ASSERT_EQ(pipe(output), 0);
        StartProgram(output[1]);
        close(output[1]);
        EXPECT_EQ(WaitForProgram(60s), c.status);
        const std::string printed = ReadAll(output[0]);
        close(output[0]);
        simulator->WaitForExit(3000);
        const std::vector<TrafficEvent> log = SimulatorLog();
        const int last = LastFromPc(log);
        ASSERT_GE(last, 0) << printed;
        if (c.status != 0) {
            EXPECT_EQ(log[static_cast<std::size_t>(last)].kind, "raw:<W") << printed;
        }
        EXPECT_TRUE(NothingLeftInTemp()) << "the page image was left behind";
    }
}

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
    EXPECT_TRUE(NothingLeftInTemp());
}

}  // namespace
