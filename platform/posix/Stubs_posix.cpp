/*
 * Gives empty answers about serial ports and windows, and ignores posted messages and open
 * requests; the port list is empty, not nullopt.
 */
#include "platform/SerialPorts.h"
#include "platform/Shell.h"
#include "platform/TopLevelWindows.h"

namespace platform {
std::optional<std::vector<std::string>> ReadInstalledSerialPortNames() { return std::vector<std::string>{}; }
std::string SerialDevicePath(int) { return std::string(); }
std::vector<TopLevelWindow> TopLevelWindowsTopDown() { return {}; }
void PostWindowMessage(WindowRef, unsigned, WParam, LParam) {}
void OpenWithDesktop(const std::string&) {}
}  // namespace platform
