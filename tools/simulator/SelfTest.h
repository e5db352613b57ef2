#pragma once

namespace sim {

struct Options;

// Runs the simulator against its own client on a new pseudo-terminal and prints the exchange.
// Only --log, --image and --line-speed of the given options apply. 0 when all went right.
int RunSelfTest(const Options& given);

}  // namespace sim
