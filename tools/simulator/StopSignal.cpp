#include "StopSignal.h"

#include <atomic>
#include <signal.h>

namespace sim {

namespace {

std::atomic<bool> g_stop{false};

void OnStopSignal(int) {
    g_stop = true;
}

}  // namespace

// Without SA_RESTART, so that a signal also ends the wait the simulator is in.
void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

void RequestStop() {
    g_stop = true;
}

bool StopRequested() {
    return g_stop;
}

}  // namespace sim
