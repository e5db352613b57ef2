/*
 * Reports a successful but empty port list, and an empty device path for every number.
 */
#include "platform/SerialPorts.h"

namespace platform {
std::optional<std::vector<std::string>> ReadInstalledSerialPortNames() { return std::vector<std::string>{}; }
std::string SerialDevicePath(int) { return std::string(); }
}  // namespace platform
