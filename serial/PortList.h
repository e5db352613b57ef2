#pragma once
// The installed serial ports, as flags by port number.
#include <string>
#include <vector>

#include "platform/PortName.h"

// Sets present[n - 1] to 1 for every port that a name stands for; returns how many names did.
int MarkPresentPorts(const std::vector<std::string>& names, int (&present)[platform::kHighestPortNumber]);
// Clears present, then marks the ports the system lists; false when the list cannot be read.
bool ListPresentPorts(int (&present)[platform::kHighestPortNumber]);
