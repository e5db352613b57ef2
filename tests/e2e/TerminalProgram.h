#pragma once
// The built program in the terminal host against the simulator, as a user starts it: its own
// configuration, temporary and state folders, input not a terminal, the port named by /C7.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/SimulatorTraffic.h"
#include "tests/simulator/SimulatorProcess.h"
#include "tests/support/TestFolder.h"

class TerminalProgram : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void StartSimulator(std::vector<std::string> faults);
    // Starts ZELT_Update /C7 and these arguments, both outputs to `output`.
    void StartProgram(int output, const std::vector<std::string>& args = {});
    // Starts it with standard output and standard error in files of the test folder.
    void StartProgram(const std::string& outName, const std::string& errName, const std::vector<std::string>& args);
    // The exit status, 128 + the signal when a signal ended it, or -1 when still running.
    // The program's own CPU time is kept in `usage`.
    int WaitForProgram(std::chrono::seconds timeout);
    bool WaitForTraffic(const std::string& kind, std::chrono::seconds timeout = std::chrono::seconds(10)) const;
    // Everything the program printed, once it has closed its end of the pipe.
    static std::string ReadAll(int fd);
    std::vector<TrafficEvent> SimulatorLog() const { return ReadTrafficLog(folder / "traffic.log"); }
    // Whether the run left nothing in the temporary folder: the user's folder of run folders,
    // which every copy shares and which stays, is empty.
    bool NothingLeftInTemp() const;

    TestFolder folder;
    // XDG_STATE_HOME of the program; a test may point it elsewhere before it starts.
    std::string stateHome = folder / "state";
    // The largest file the program may write (ulimit -f), in bytes.
    rlim_t fileSizeLimit = RLIM_INFINITY;
    // The program that runs; a test may start a copy that has other firmware beside it.
    std::string programPath = ZELT_PROGRAM_PATH;
    std::unique_ptr<SimulatorProcess> simulator;
    pid_t program = -1;
    rusage usage{};

private:
    void StartProgram(int out, int err, const std::vector<std::string>& args);
};
