#pragma once
// The operating system's list of installed serial ports, named COM<n>.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The port names the system lists, as it lists them (case and duplicates kept);
// nullopt when the list itself cannot be read.
std::optional<std::vector<std::string>> ReadInstalledSerialPortNames();
// The device that stands for port COM<n>; empty when there is none.
std::string SerialDevicePath(int port);
// The user's file that names the ports; empty where the system lists them itself.
std::string PortMapFilePath();

}  // namespace platform
