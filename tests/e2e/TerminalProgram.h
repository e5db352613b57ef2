#pragma once
// The built program in the terminal host, /C7, against the simulator on a pseudo-terminal,
// with its own configuration and temporary folders.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/SimulatorTraffic.h"
#include "tests/simulator/SimulatorProcess.h"
#include "tests/support/TestFolder.h"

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
    // The program's own CPU time is kept in `usage`.
    int WaitForProgram(std::chrono::seconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        while (wait4(program, &status, WNOHANG, &usage) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        program = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    bool WaitForTraffic(const std::string& kind, std::chrono::seconds timeout = std::chrono::seconds(10)) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (FirstOfKind(ReadTrafficLog(folder / "traffic.log"), kind) < 0) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    void TearDown() override {
        if (program <= 0) return;
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
    }

    // Everything the program printed, once it has closed its end of the pipe.
    static std::string ReadAll(int fd) {
        std::string printed;
        char buffer[4096];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) printed.append(buffer, got);
        close(fd);
        return printed;
    }

    TestFolder folder;
    std::unique_ptr<SimulatorProcess> simulator;
    pid_t program = -1;
    rusage usage{};
};

