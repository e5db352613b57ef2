#pragma once
// The per-user port map: COM numbers for the serial devices of this computer, one line
// COM<n>=<device path> each, so that an adapter keeps its number from one run to the next.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where the map is kept and where devices are looked for. Each folder ends in '/'.
struct PortMapPlaces {
    std::string mapFile;     // <config>/<company>/serial-ports.conf
    std::string ttyClass;    // /sys/class/tty/
    std::string devFolder;   // /dev/
    std::string byIdFolder;  // /dev/serial/by-id/
};

struct PortMapEntry {
    std::string name;  // as written before '=', e.g. COM3
    std::string path;  // the device, as written after '='
};

PortMapPlaces SystemPortMapPlaces();
// The places that the port list uses. A test seam: tests put in folders of their own, nullptr
// puts the system's back.
PortMapPlaces CurrentPortMapPlaces();
void SetPortMapPlaces(const PortMapPlaces* places);

// Reads the map, gives each device seen for the first time the lowest free number and writes
// it down, and returns every entry, present or not. A missing map is an empty one;
// nullopt when the map exists but cannot be read.
std::optional<std::vector<PortMapEntry>> LoadPortMap(const PortMapPlaces& places);
// Why the map at path cannot be read, for the user: what stands there, or the system's error.
std::string MapReadProblem(const std::string& path);
bool DevicePresent(const std::string& path);
// True when both paths lead to the same file, links followed.
bool SameDevice(const std::string& a, const std::string& b);

// A serial device of this computer: its node under /dev and the path the map records for it.
struct SerialDeviceNode {
    std::string node;      // /dev/ttyUSB0
    std::string identity;  // its /dev/serial/by-id link where it has one, else the node
};
// The ttys with hardware behind them, in the order of their kernel names (ttyUSB2 before ttyUSB10).
std::vector<SerialDeviceNode> FindSerialDevices(const PortMapPlaces& places);

}  // namespace platform
