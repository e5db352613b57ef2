// The program itself on a pseudo-terminal, as a user at a terminal meets it.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/simulator/SimulatorProcess.h"
#include "tests/support/TestFolder.h"

namespace {

// Reads what the program prints until it ends, pressing Enter when it asks for it; watch sees
// the output so far after each read.
std::string Converse(int master, const std::function<void(const std::string&)>& onOutput) {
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
        if (onOutput) onOutput(output);
        if (!pressed && output.find("Press Enter") != std::string::npos) {
            pressed = write(master, "\n", 1) == 1;
        }
    }
    return output;
}

// The program in a fresh folder of its own, with a firmware of `size` bytes, on a pseudo-terminal
// of `columns` (0: a terminal that does not say), updating the simulator on COM1.
class ProgramOnATerminal {
public:
    ProgramOnATerminal(std::size_t size, unsigned short columns) : simulator({"--once", "--ready-after", "1"}, false) {
        std::filesystem::create_directories(folder / "program");
        std::filesystem::copy_file(ZELT_PROGRAM_PATH, folder / "program/ZELT_Update");
        folder.WriteFile("program/Veltaro_TQ91_OBQ_ZQT.txt", "1.07\nfw.bin\n");
        folder.WriteFile("program/fw.bin", std::string(size, 'x'));
        std::filesystem::create_directories(folder / "config/Quendrel Systems");
        folder.WriteFile("config/Quendrel Systems/serial-ports.conf", "COM1=" + simulator.Path() + "\n");
        winsize size_{};
        size_.ws_row = 24;
        size_.ws_col = columns;
        child = forkpty(&master, nullptr, nullptr, &size_);
        if (child == 0) Exec();
    }
    ~ProgramOnATerminal() {
        if (master >= 0) close(master);
    }

    // Everything it printed, and whether it ended with status 0.
    bool Finish(std::string& output, const std::function<void(const std::string&)>& watch = {}) {
        output = Converse(master, watch);
        int status = -1;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    bool simulatorReady() const { return simulator.Ready(); }
    pid_t Pid() const { return child; }
    int master = -1;

private:
    void Exec() {
        setenv("ZELT_UPDATE_HOST", "terminal", 1);
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        const std::string program = folder / "program/ZELT_Update";
        execl(program.c_str(), program.c_str(), "/C1", static_cast<char*>(nullptr));
        _exit(127);
    }

    TestFolder folder;
    SimulatorProcess simulator;
    pid_t child = -1;
};

bool Echoes(int master) {
    termios modes{};
    return tcgetattr(master, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
}

std::size_t Columns(const std::string& text) {
    std::size_t columns = 0;
    for (char byte : text) columns += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return columns;
}

// The rows as they stand on the screen: each line's text after its last carriage return.
std::vector<std::string> Rows(const std::string& output) {
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t cr = line.rfind('\r');
        if (cr != std::string::npos) line.erase(0, cr + 1);
        if (line.rfind("\033[K", 0) == 0) line.erase(0, 3);
        rows.push_back(line);
        start = end + 1;
    }
    return rows;
}

// Each state the progress line was drawn in: the text after each "\r\033[K" up to the next
// carriage return or line break.
std::vector<std::string> ProgressDrawings(const std::string& output) {
    std::vector<std::string> drawings;
    const std::string mark = "\r\033[K";
    for (std::size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
        const std::size_t start = at + mark.size();
        drawings.push_back(output.substr(start, output.find_first_of("\r\n", start) - start));
    }
    return drawings;
}

TEST(TerminalOnAPseudoTerminal, TheProgressLineIsFollowedByTheShareDoneAndTheTimeLeft) {
    ProgramOnATerminal program(600, 0);
    ASSERT_TRUE(program.simulatorReady());
    std::string output;
    EXPECT_TRUE(program.Finish(output)) << output;
    // The line as the window shows it, then three blanks and the addition; rewritten in place.
    const std::string resent = "Number of firmware pages that had to be resent =  0";
    EXPECT_NE(output.find("\r\033[KSending firmware page    1  of    3.   " + resent + "   0%"), std::string::npos)
        << output;
    EXPECT_TRUE(std::regex_search(output, std::regex("page    2  of    3\\.   " + resent + "   33%  0:0[0-9] left")))
        << output;
}

// At 80, 60 and 30 columns no drawing of the line wraps, and its last state shows 100%.
TEST(TerminalOnAPseudoTerminal, TheProgressLineNeverWrapsAndEndsAtOneHundredPercent) {
    for (unsigned short columns : {std::uint16_t(80), std::uint16_t(60), std::uint16_t(30)}) {
        SCOPED_TRACE(columns);
        ProgramOnATerminal program(600, columns);
        ASSERT_TRUE(program.simulatorReady());
        std::string output;
        EXPECT_TRUE(program.Finish(output)) << output;
        const std::vector<std::string> drawings = ProgressDrawings(output);
        ASSERT_FALSE(drawings.empty()) << output;
        for (const std::string& drawing : drawings) {
            EXPECT_LT(drawing.size(), columns) << drawing;
            EXPECT_EQ(drawing.rfind("Page ", 0), 0u) << drawing;
        }
        EXPECT_NE(drawings.back().find("100%"), std::string::npos) << drawings.back();
        // Every other text is wrapped at blanks to the width as well: no row runs past it.
        for (const std::string& row : Rows(output)) EXPECT_LT(Columns(row), columns) << row;
    }
}

// Keys typed while the run holds the terminal are not echoed (an Enter would split the progress
// line); stopped with Ctrl+Z the terminal has its modes back, and once the program ends as well.
TEST(TerminalOnAPseudoTerminal, KeysAreNotEchoedAndTheModesComeBackOnEveryExit) {
    ProgramOnATerminal program(40 * 256, 80);
    ASSERT_TRUE(program.simulatorReady());
    bool typed = false;
    bool echoWhileRunning = true;
    bool echoWhileStopped = false;
    bool echoAfterContinue = true;
    std::string output;
    EXPECT_TRUE(program.Finish(output, [&](const std::string& sofar) {
        if (typed || ProgressDrawings(sofar).size() < 5) return;
        typed = true;
        echoWhileRunning = Echoes(program.master);
        EXPECT_EQ(write(program.master, "\n", 1), 1);
        // The line discipline takes the key in on its own time: a stop before that would echo it
        // with the user's modes back, as a key typed just before Ctrl+Z rightly is.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(program.Pid(), SIGTSTP);
        int status = 0;
        if (waitpid(program.Pid(), &status, WUNTRACED) == program.Pid() && WIFSTOPPED(status))
            echoWhileStopped = Echoes(program.master);
        kill(program.Pid(), SIGCONT);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        echoAfterContinue = Echoes(program.master);
    })) << output;
    ASSERT_TRUE(typed) << output;
    EXPECT_FALSE(echoWhileRunning);
    EXPECT_TRUE(echoWhileStopped);
    EXPECT_FALSE(echoAfterContinue);
    EXPECT_TRUE(Echoes(program.master));
    // The progress line was drawn over and over in place, never broken by an echoed Enter.
    const std::size_t first = output.find("\r\033[K");
    const std::size_t last = output.rfind("\r\033[K");
    ASSERT_NE(first, std::string::npos) << output;
    EXPECT_EQ(output.substr(first, last - first).find('\n'), std::string::npos) << output;
}

// Narrowed to 30 columns during the pages, the line follows the new width from the next page on,
// and the rows the terminal rewrapped the old line onto are cleared, not left as fragments.
TEST(TerminalOnAPseudoTerminal, AResizeDuringThePagesIsFollowed) {
    ProgramOnATerminal program(40 * 256, 80);
    ASSERT_TRUE(program.simulatorReady());
    std::size_t drawnAtResize = 0;
    std::string output;
    EXPECT_TRUE(program.Finish(output, [&](const std::string& sofar) {
        if (drawnAtResize != 0 || ProgressDrawings(sofar).size() < 5) return;
        drawnAtResize = ProgressDrawings(sofar).size();
        winsize narrow{};
        narrow.ws_row = 24;
        narrow.ws_col = 30;
        ioctl(program.master, TIOCSWINSZ, &narrow);
    })) << output;
    const std::vector<std::string> drawings = ProgressDrawings(output);
    ASSERT_GT(drawnAtResize, 0u);
    ASSERT_GT(drawings.size(), drawnAtResize + 2);
    EXPECT_GT(drawings[drawnAtResize - 1].size(), 30u);
    const std::size_t rowsAbove = (drawings[drawnAtResize - 1].size() - 1) / 30;
    EXPECT_NE(output.find("\r\033[" + std::to_string(rowsAbove) + "A\033[J\r\033[K"), std::string::npos) << output;
    for (std::size_t i = drawnAtResize + 2; i < drawings.size(); ++i) EXPECT_LT(drawings[i].size(), 30u) << drawings[i];
}

}  // namespace
