// The installed serial ports on Linux: the present entries of the user's port map.
#include <memory>

#include "platform/PortName.h"
#include "platform/SerialPorts.h"
#include "platform/posix/ConfigFolder.h"
#include "platform/posix/PortMap.h"

namespace platform {

namespace {

std::unique_ptr<PortMapPlaces>& PlacesOverride() {
    static std::unique_ptr<PortMapPlaces> places;
    return places;
}

// What the last listing found: the present entries, their paths as the map has them. A by-id
// link is followed only when the port opens, so a replugged adapter under another node still opens.
struct Listing {
    bool done = false;
    std::vector<PortMapEntry> present;
    std::string readProblem;  // why the map could not be read; empty when it was
};

Listing& LastListing() {
    static Listing listing;
    return listing;
}

// The map lives beside the settings file, under the company that start-up names.
std::string& CompanyName() {
    static std::string company;
    return company;
}

}  // namespace

PortMapPlaces SystemPortMapPlaces() {
    return {CompanyConfigFolder(CompanyName()) + "serial-ports.conf", "/sys/class/tty/", "/dev/", "/dev/serial/by-id/"};
}

void PlaceSerialPortList(const std::string& company) {
    CompanyName() = company;
    LastListing() = Listing{};
}

PortMapPlaces CurrentPortMapPlaces() { return PlacesOverride() ? *PlacesOverride() : SystemPortMapPlaces(); }

void SetPortMapPlaces(const PortMapPlaces* places) {
    PlacesOverride() = places != nullptr ? std::make_unique<PortMapPlaces>(*places) : nullptr;
    LastListing() = Listing{};  // nothing has been listed from the new places yet
}

// The one scan of the devices, which may add to the map: at start-up and at each Refresh.
std::optional<std::vector<std::string>> ReadInstalledSerialPortNames() {
    Listing& listing = LastListing();
    listing = Listing{true, {}, {}};
    const PortMapPlaces places = CurrentPortMapPlaces();
    const std::optional<std::vector<PortMapEntry>> entries = LoadPortMap(places);
    if (!entries) {
        listing.readProblem = MapReadProblem(places.mapFile);
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const PortMapEntry& entry : *entries) {
        if (!DevicePresent(entry.path)) continue;
        listing.present.push_back(entry);
        names.push_back(entry.name);
    }
    return names;
}

std::string PortMapFilePath() { return CurrentPortMapPlaces().mapFile; }

std::string PortMapReadProblem() { return LastListing().readProblem; }

// Reads the last listing; only a lookup before any listing scans, once.
std::string SerialDevicePath(int port) {
    if (!LastListing().done) ReadInstalledSerialPortNames();
    for (const PortMapEntry& entry : LastListing().present)
        if (PortNumberOfName(entry.name) == port) return entry.path;
    return std::string();
}

}  // namespace platform
