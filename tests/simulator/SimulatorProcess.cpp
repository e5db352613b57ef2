/*
 * Runs the simulator in a forked child whose standard input and output are pipes held here, and
 * talks to it over the terminal whose path it prints first. The constructor forks, reads that path
 * and opens the line, in this order. After that, Send and Receive use the line, while the pipes
 * carry the Enter key and any later printed text. Waiting calls fix one deadline on the steady
 * clock, so repeated polls share a single time limit. m_status stays negative until WaitForExit
 * has reaped the child, and the calls that signal the process check it first.
 */
#include "SimulatorProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll takes a negative timeout as "wait for ever"; a deadline 30 ms in
// the past gives 0, which makes poll look once and return.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max(0, static_cast<int>(left.count()));
}

[[noreturn]] void RunChild(const std::vector<std::string>& args, int input[2], int output[2]) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    // If the child kept this write end of its own input, it would never see end of file there
    // after the parent closes its end.
    close(input[1]);
    close(output[0]);
    std::vector<char*> argv;
    static std::string program = ZELT_SIMULATOR;
    argv.push_back(program.data());
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the test process, and WaitForExit then reports 127.
    _exit(127);
}

}  // namespace

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& args, bool openLine) : m_openLine(openLine) {
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) return;
    m_pid = fork();
    if (m_pid == 0) RunChild(args, input, output);
    close(input[0]);
    // While the parent held this write end, RestOfOutput could not see end of file and would
    // always wait out its timeout.
    close(output[1]);
    m_stdin = input[1];
    m_stdout = output[0];
    if (m_pid > 0 && ReadPath() && m_openLine) OpenLine();
}

SimulatorProcess::~SimulatorProcess() {
    if (m_line >= 0) close(m_line);
    if (m_stdin >= 0) close(m_stdin);
    if (m_stdout >= 0) close(m_stdout);
    if (m_pid > 0 && m_status < 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

// The first line on the simulator's standard output is the path of the line.
bool SimulatorProcess::ReadPath() {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    char c = 0;
    while (true) {
        pollfd entry{m_stdout, POLLIN, 0};
        // Reading one byte at a time leaves whatever follows the newline in the pipe for
        // RestOfOutput.
        if (poll(&entry, 1, MsLeft(deadline)) <= 0 || read(m_stdout, &c, 1) != 1) return false;
        if (c == '\n') return !m_path.empty();
        m_path += c;
    }
}

void SimulatorProcess::OpenLine() {
    // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
    m_line = open(m_path.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    if (m_line < 0 || tcgetattr(m_line, &settings) != 0) return;
    cfmakeraw(&settings);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    tcsetattr(m_line, TCSANOW, &settings);
}

void SimulatorProcess::Send(const Bytes& bytes) {
    if (m_line >= 0 && !bytes.empty()) (void)!write(m_line, bytes.data(), bytes.size());
}

Bytes SimulatorProcess::Receive(std::size_t count, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Bytes received;
    while (m_line >= 0 && received.size() < count && !m_hungUp) {
        pollfd entry{m_line, POLLIN, 0};
        if (poll(&entry, 1, MsLeft(deadline)) <= 0) break;
        std::uint8_t buffer[256];
        // Asks for no more than is still missing, so later bytes stay on the line for the next
        // call.
        const ssize_t got = read(m_line, buffer, std::min(sizeof buffer, count - received.size()));
        // Poll reported something but read gave nothing, which is taken as the other end being
        // closed. The flag stays set, so later calls return at once with no bytes.
        if (got <= 0) m_hungUp = true;
        if (got > 0) received.insert(received.end(), buffer, buffer + got);
    }
    return received;
}

Bytes SimulatorProcess::ReceiveFor(int ms) {
    // A count that cannot be reached, so only the time limit or a hang-up ends the wait.
    return Receive(static_cast<std::size_t>(-1) / 2, ms);
}

void SimulatorProcess::HangUp() {
    if (m_line >= 0) close(m_line);
    m_line = -1;
}

void SimulatorProcess::PressEnter() {
    (void)!write(m_stdin, "\n", 1);
}

void SimulatorProcess::Terminate() {
    if (m_pid > 0 && m_status < 0) kill(m_pid, SIGTERM);
}

std::string SimulatorProcess::RestOfOutput(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd entry{m_stdout, POLLIN, 0};
        if (poll(&entry, 1, MsLeft(deadline)) <= 0) return text;
        const ssize_t got = read(m_stdout, buffer, sizeof buffer);
        if (got <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

int SimulatorProcess::WaitForExit(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_status < 0 && m_pid > 0) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // Death by a signal is mapped as shells do it: SIGTERM, number 15, gives 143. Either
            // way the value is not negative, which marks the child as reaped.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_status;
}
