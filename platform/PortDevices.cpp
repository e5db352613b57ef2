#include "platform/PortDevices.h"

#include <cctype>

#include "platform/SerialDescription.h"

namespace platform {

namespace {

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The 4 characters after "VID_" or "PID_" in a hardware id; empty when it has none.
std::string IdAfter(const std::string& hardwareId, const char* key) {
    const std::size_t at = Upper(hardwareId).find(key);
    return at == std::string::npos ? std::string() : hardwareId.substr(at + 4, 4);
}

// The friendly name without the port that the system adds: "USB Serial Port (COM7)".
std::string ProductName(const PortDevice& device) {
    const std::string suffix = " (" + device.portName + ")";
    const std::string& name = device.friendlyName;
    if (name.size() > suffix.size() && Upper(name.substr(name.size() - suffix.size())) == Upper(suffix))
        return name.substr(0, name.size() - suffix.size());
    return name;
}

// A USB device's instance id ends in its serial number; one that the system made up for a
// device without a serial number holds '&'.
std::string SerialNumber(const std::string& instanceId) {
    if (Upper(instanceId).rfind("USB\\", 0) != 0) return std::string();
    const std::size_t last = instanceId.rfind('\\');
    const std::string serial = instanceId.substr(last + 1);
    return last < 4 || serial.find('&') != std::string::npos ? std::string() : serial;
}

// The board's ports are ACPI or plug-and-play devices of the standard kind PNP0501.
bool IsBuiltIn(const PortDevice& device) {
    const std::string id = Upper(device.hardwareId);
    return id.find("PNP0501") != std::string::npos || id.rfind("ACPI\\", 0) == 0;
}

bool Named(const PortDevice& device, int port) {
    return Upper(device.portName) == "COM" + std::to_string(port);
}

// Programs cannot lower the timer without administrator rights; the user is told where to.
std::string LatencyNote(int timerMs) {
    if (timerMs <= 2) return std::string();
    std::string note = "; latency timer ";
    note += std::to_string(timerMs);
    note += " ms slows the update: set it to 1 ms in Device Manager, the port's Port Settings, Advanced, Latency Timer";
    return note;
}

}  // namespace

bool IsFtdiDevice(const std::string& hardwareId) {
    const std::string id = Upper(hardwareId);
    return id.rfind("FTDIBUS\\", 0) == 0 || IdAfter(id, "VID_") == "0403";
}

std::string DescribePortDevice(const std::vector<PortDevice>& devices, int port) {
    for (const PortDevice& device : devices) {
        if (!Named(device, port)) continue;
        if (IsBuiltIn(device)) return kBuiltInSerialPort;
        return DescribeUsbAdapter({ProductName(device), device.maker, SerialNumber(device.instanceId),
                                   IdAfter(device.hardwareId, "VID_"), IdAfter(device.hardwareId, "PID_")}) +
               LatencyNote(device.latencyTimerMs);
    }
    return std::string();
}

}  // namespace platform
