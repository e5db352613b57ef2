/*
 * Runs the built program as a child process with its own folders and follows it through the
 * simulator's log and its exit status. StartSimulator must come before StartProgram, as it writes
 * the file that leads COM7 to the simulator. The process id is the shared state: StartProgram sets
 * it, WaitForProgram clears it once the child has ended, and TearDown kills whatever is still
 * recorded there.
 */
#include "tests/e2e/TerminalProgram.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

using namespace std::chrono_literals;

void TerminalProgram::SetUp() {
    std::filesystem::create_directories(folder / "config/Quendrel Systems");
    std::filesystem::create_directories(folder / "tmp");
}

void TerminalProgram::TearDown() {
    // Besides sparing a finished program, this guards the kill: an id of 0 or -1 would signal a
    // whole group of processes, the test included.
    if (program <= 0) return;
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
}

void TerminalProgram::StartSimulator(std::vector<std::string> faults) {
    std::vector<std::string> args = {"--once", "--log", folder / "traffic.log", "--image", folder / "received.bin"};
    args.insert(args.end(), faults.begin(), faults.end());
    simulator = std::make_unique<SimulatorProcess>(args, false);
    ASSERT_TRUE(simulator->Ready()) << "the simulator did not start";
    // Written only once the simulator is ready, with the path that it reports.
    folder.WriteFile("config/Quendrel Systems/serial-ports.conf", "COM7=" + simulator->Path() + "\n");
}

void TerminalProgram::StartProgram(int output, const std::vector<std::string>& args) {
    StartProgram(output, output, args);
}

void TerminalProgram::StartProgram(const std::string& outName, const std::string& errName,
                                   const std::vector<std::string>& args) {
    // Truncating gives each run a fresh file even when a name is used again.
    const int out = open((folder / outName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open((folder / errName).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    StartProgram(out, err, args);
    // The child has its own copies after the fork, so the parent can close these at once.
    close(out);
    close(err);
}

void TerminalProgram::StartProgram(int out, int err, const std::vector<std::string>& args) {
    program = fork();
    // The parent returns here; everything below runs in the child, so the environment and the
    // limits of the test itself stay as they are.
    if (program != 0) return;
    setenv("ZELT_UPDATE_HOST", "terminal", 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", stateHome.c_str(), 1);
    setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    unsetenv("XDG_RUNTIME_DIR");
    const rlimit fileSize{fileSizeLimit, fileSizeLimit};
    setrlimit(RLIMIT_FSIZE, &fileSize);
    const int input = open("/dev/null", O_RDONLY);
    // Input comes from /dev/null, so the program does not see a terminal there.
    dup2(input, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv = {programPath.data(), const_cast<char*>("/C7")};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(programPath.c_str(), argv.data());
    // Reached only if execv fails. Unlike exit, _exit runs no exit handlers and flushes no buffers
    // copied from the test process.
    _exit(127);
}

int TerminalProgram::WaitForProgram(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (wait4(program, &status, WNOHANG, &usage) == 0) {
        // The process id is kept on a timeout, so TearDown still ends the program.
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(10ms);
    }
    program = -1;
    // A program killed by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool TerminalProgram::WaitForTraffic(const std::string& kind, std::chrono::seconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The whole log is read again on each pass, since the simulator is still adding to it.
    while (FirstOfKind(SimulatorLog(), kind) < 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Blocks until all write ends are closed, so the caller must have closed its own. It also closes
// the descriptor it was given.
std::string TerminalProgram::ReadAll(int fd) {
    std::string printed;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return printed;
}

bool TerminalProgram::NothingLeftInTemp() const {
    const std::string runFolders = folder / ("tmp/ZELT_Update-" + std::to_string(geteuid()));
    // Passes if the folder is empty or holds only the user's own run folder, itself empty. An
    // entry with another path fails before it is looked into.
    for (const auto& entry : std::filesystem::directory_iterator(folder / "tmp"))
        if (entry.path() != runFolders || !std::filesystem::is_empty(entry.path())) return false;
    return true;
}
