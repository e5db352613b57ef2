#pragma once
// How fast a page transfer can go at all: the measure that the benchmark and the terminal's
// closing line hold a run against.
#include "serial/SerialDevice.h"

// The least time a page can take on this line: the protocol's pause before each of its three
// writes and after the last, and, where the line has a speed, its bytes. A drained write
// returns once its bytes are out, so they add to the pauses; an undrained one returns at once,
// and its bytes go out during the pauses that follow.
double PageLeastMs(const LineTiming& line);
