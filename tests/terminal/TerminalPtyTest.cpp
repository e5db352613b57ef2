// The program itself on a pseudo-terminal, as a user at a terminal meets it.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/simulator/SimulatorProcess.h"
#include "tests/support/TestFolder.h"

namespace {

// Reads what the program prints until it ends, pressing Enter when it asks for it.
std::string Converse(int master) {
    std::string output;
    bool pressed = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        pollfd watch{master, POLLIN, 0};
        if (poll(&watch, 1, 200) <= 0) continue;
        char block[4096];
        const ssize_t got = read(master, block, sizeof block);
        if (got <= 0) break;  // the program has ended and closed its side
        output.append(block, static_cast<std::size_t>(got));
        if (!pressed && output.find("Press Enter") != std::string::npos) {
            pressed = write(master, "\n", 1) == 1;
        }
    }
    return output;
}

TEST(TerminalOnAPseudoTerminal, TheProgressLineIsFollowedByTheShareDoneAndTheTimeLeft) {
    TestFolder folder;
    std::filesystem::create_directories(folder / "program");
    std::filesystem::copy_file(ZELT_PROGRAM_PATH, folder / "program/ZELT_Update");
    folder.WriteFile("program/Veltaro_TQ91_OBQ_ZQT.txt", "1.07\nfw.bin\n");
    folder.WriteFile("program/fw.bin", std::string(600, 'x'));
    SimulatorProcess simulator({"--once", "--ready-after", "1"}, false);
    ASSERT_TRUE(simulator.Ready());
    std::filesystem::create_directories(folder / "config/Quendrel Systems");
    folder.WriteFile("config/Quendrel Systems/serial-ports.conf", "COM1=" + simulator.Path() + "\n");

    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("ZELT_UPDATE_HOST", "terminal", 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        const std::string program = folder / "program/ZELT_Update";
        execl(program.c_str(), program.c_str(), "/C1", static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string output = Converse(master);
    close(master);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    // The line as the window shows it, then three blanks and the addition; rewritten in place.
    const std::string resent = "Number of firmware pages that had to be resent =  0";
    EXPECT_NE(output.find("\r\033[KSending firmware page    1  of    3.   " + resent + "   0%"), std::string::npos)
        << output;
    EXPECT_TRUE(std::regex_search(output, std::regex("page    2  of    3\\.   " + resent + "   33%  0:0[0-9] left")))
        << output;
}

}  // namespace
