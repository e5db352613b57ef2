#pragma once
#include <string>
#include <sys/types.h>

// The simulator on a pseudo-terminal at 38400 baud pace, serving one update.
struct SimulatorProcess {
    pid_t pid = -1;
    // adapterLatencyMs above 0 puts the simulator's USB adapter model before the PC.
    bool Start(const std::string& program, const std::string& folder, int adapterLatencyMs = 0);
    // Waits for it to end (it ends by itself after the run); kills it after timeoutMs.
    void Finish(int timeoutMs);
};
