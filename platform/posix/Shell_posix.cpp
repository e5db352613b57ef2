// Links go to the desktop's default programs through xdg-open, started directly with the link
// as its one argument: no shell ever reads the link.
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "platform/Shell.h"

extern char** environ;

namespace platform {

namespace {
// xdg-open may stay until the program that it started ends; it is never waited for. Ended
// ones are collected at the next launch so that they do not linger.
std::vector<pid_t> g_launched;

void CollectEndedLaunches() {
    std::erase_if(g_launched, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
}  // namespace

void OpenWithDesktop(const std::string& target) {
    CollectEndedLaunches();
    std::string program = "xdg-open";
    std::string argument = target;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) g_launched.push_back(pid);
}

}  // namespace platform
