/*
 * Starts the simulator as a separate process and later collects it, with pid as the link between
 * the two steps. Start returns true only once the link "base" exists in the folder, so the caller
 * has a port to open. Finish does nothing when no process was started.
 */
#include "bench/Simulator.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

bool SimulatorProcess::Start(const std::string& program, const std::string& folder, int adapterLatencyMs) {
    std::vector<std::string> args = {program,         "--line-speed", "--once",           "--ready-after",
                                     "1",             "--link",       folder + "base",    "--log",
                                     folder + "traffic.log", "--image", folder + "received.bin"};
    if (adapterLatencyMs > 0) args.insert(args.end(), {"--adapter-latency", std::to_string(adapterLatencyMs)});
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must be complete by now: adding to it
    // later could move them.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (folder + "simulator.out").c_str(), O_WRONLY | O_CREAT, 0644);
    // Descriptor 1's action runs first and creates the file, so this one only appends to it.
    posix_spawn_file_actions_addopen(&actions, 2, (folder + "simulator.out").c_str(), O_WRONLY | O_APPEND, 0644);
    int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return false;
    struct stat info{};
    // lstat looks at the link itself, not its target. 100 tries of 20 ms give the simulator about
    // 2 seconds.
    for (int i = 0; i < 100 && lstat((folder + "base").c_str(), &info) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return lstat((folder + "base").c_str(), &info) == 0;
}

void SimulatorProcess::Finish(int timeoutMs) {
    if (pid < 0) return;
    int status = 0;
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (waitpid(pid, &status, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGTERM);
    // Blocks until the process has ended, so that no zombie is left.
    waitpid(pid, &status, 0);
}
