#pragma once
// The operating system's list of installed serial ports, named COM<n>.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Start-up hands the list its place before the first listing: the company whose settings folder
// keeps the user's port map where the system keeps none (Linux). Windows needs none.
void PlaceSerialPortList(const std::string& company);

// The port names the system lists, as it lists them (case and duplicates kept);
// nullopt when the list itself cannot be read. Each call is a new listing.
std::optional<std::vector<std::string>> ReadInstalledSerialPortNames();
// The device that stands for port COM<n> in the last listing; empty when there is none.
// It only looks: the port's open finds out whether the device is still there.
std::string SerialDevicePath(int port);
// What stands behind port COM<n>, whose device is devicePath as SerialDevicePath gives it: a USB
// adapter's product, maker, serial number and VID:PID, or "built-in serial port"; empty when
// nothing is known.
std::string SerialPortDescription(int port, const std::string& devicePath);
// The user's file that names the ports; empty where the system lists them itself.
std::string PortMapFilePath();
// Why the last listing could not read that file, in the system's words ("it is a folder",
// "Permission denied"); empty when it was read, and where the system lists the ports itself.
std::string PortMapReadProblem();

}  // namespace platform
