#pragma once
// Checks of what the PC put on the line during one run, against bytes written out in the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/SimulatorTraffic.h"

// Equal byte strings, or where they part.
::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected);

// The PC wrote exactly the run with these page sends and "<W" last, polled once more on the
// tick that found the ready byte, and closed the line after "<W".
void ExpectRunTraffic(const std::vector<TrafficEvent>& log, const std::vector<int>& pageSends, bool endMarker);
