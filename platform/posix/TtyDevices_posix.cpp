// The serial devices of this computer, as the kernel lists them under /sys/class/tty.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/posix/PortMap.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Consoles and pseudo-terminals have no device behind them. The legacy 8250 driver lists
// ttyS ports whether or not a UART answers; their type reads 0 when none does.
bool HasHardware(const std::string& ttyFolder, const std::string& name) {
    std::error_code error;
    if (!fs::exists(ttyFolder + "/device", error)) return false;
    if (name.rfind("ttyS", 0) != 0) return true;
    const std::string type = FirstLine(ttyFolder + "/type");
    return !type.empty() && type != "0";
}

// ttyUSB2 before ttyUSB10: the letters, then the number that ends the name.
bool KernelNameOrder(const std::string& a, const std::string& b) {
    const std::size_t aDigits = a.find_last_not_of("0123456789") + 1;
    const std::size_t bDigits = b.find_last_not_of("0123456789") + 1;
    const std::string aStem = a.substr(0, aDigits), bStem = b.substr(0, bDigits);
    if (aStem != bStem) return aStem < bStem;
    if (a.size() - aDigits != b.size() - bDigits) return a.size() - aDigits < b.size() - bDigits;
    return a < b;
}

std::vector<std::string> TtyNamesWithHardware(const std::string& ttyClass) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(ttyClass, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (HasHardware(ttyClass + name, name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), KernelNameOrder);
    return names;
}

// Each device's by-id link, keyed by the node it leads to; the first link by name wins.
std::map<fs::path, std::string> ByIdLinks(const std::string& byIdFolder) {
    std::map<fs::path, std::string> links;
    std::error_code error;
    std::vector<std::string> paths;
    for (fs::directory_iterator it(byIdFolder, error), end; !error && it != end; it.increment(error))
        paths.push_back(it->path().string());
    std::sort(paths.begin(), paths.end());
    for (const std::string& link : paths) {
        const fs::path target = fs::canonical(link, error);
        if (!error) links.emplace(target, link);
    }
    return links;
}

}  // namespace

std::vector<SerialDeviceNode> FindSerialDevices(const PortMapPlaces& places) {
    const std::map<fs::path, std::string> links = ByIdLinks(places.byIdFolder);
    std::vector<SerialDeviceNode> devices;
    for (const std::string& name : TtyNamesWithHardware(places.ttyClass)) {
        const std::string node = places.devFolder + name;
        std::error_code error;
        const fs::path target = fs::canonical(node, error);
        if (error) continue;
        const auto link = links.find(target);
        devices.push_back({node, link != links.end() ? link->second : node});
    }
    return devices;
}

}  // namespace platform
