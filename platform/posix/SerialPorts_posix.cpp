// The installed serial ports on Linux: the present entries of the user's port map.
#include <memory>

#include "platform/PortName.h"
#include "platform/SerialPorts.h"
#include "platform/WinApp.h"
#include "platform/posix/ConfigFolder.h"
#include "platform/posix/PortMap.h"

namespace platform {

namespace {

std::unique_ptr<PortMapPlaces>& PlacesOverride() {
    static std::unique_ptr<PortMapPlaces> places;
    return places;
}

// The map lives beside the settings file, under the company that the application names.
std::string CompanyName() {
    const CWinApp* app = AfxGetApp();
    return app != nullptr && !app->Company().empty() ? app->Company() : "Quendrel Systems";
}

}  // namespace

PortMapPlaces SystemPortMapPlaces() {
    return {CompanyConfigFolder(CompanyName()) + "serial-ports.conf", "/sys/class/tty/", "/dev/", "/dev/serial/by-id/"};
}

PortMapPlaces CurrentPortMapPlaces() { return PlacesOverride() ? *PlacesOverride() : SystemPortMapPlaces(); }

void SetPortMapPlaces(const PortMapPlaces* places) {
    PlacesOverride() = places != nullptr ? std::make_unique<PortMapPlaces>(*places) : nullptr;
}

std::optional<std::vector<std::string>> ReadInstalledSerialPortNames() {
    const std::optional<std::vector<PortMapEntry>> entries = LoadPortMap(CurrentPortMapPlaces());
    if (!entries) return std::nullopt;
    std::vector<std::string> names;
    for (const PortMapEntry& entry : *entries)
        if (DevicePresent(entry.path)) names.push_back(entry.name);
    return names;
}

std::string SerialDevicePath(int port) {
    const std::optional<std::vector<PortMapEntry>> entries = LoadPortMap(CurrentPortMapPlaces());
    if (!entries) return std::string();
    for (const PortMapEntry& entry : *entries)
        if (PortNumberOfName(entry.name) == port && DevicePresent(entry.path)) return entry.path;
    return std::string();
}

}  // namespace platform
