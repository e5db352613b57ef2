#pragma once
// Serial port numbers and the names COM<n> that stand for them.
#include <string>

namespace platform {

// Ports are numbered from 1 to this.
constexpr int kHighestPortNumber = 100;

// n when name is COM<n> for n from 1 to 100, in any case; 0 for any other name (leading zeros,
// blanks, ports above 100).
int PortNumberOfName(const std::string& name);

}  // namespace platform
