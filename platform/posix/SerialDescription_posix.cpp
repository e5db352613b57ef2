// What stands behind a serial device on Linux, from sysfs: the tty's device link leads to the
// USB interface (or to a port below it), whose USB device holds idVendor, product and the rest.
#include <filesystem>

#include "platform/File.h"
#include "platform/SerialDescription.h"
#include "platform/SerialPorts.h"
#include "platform/posix/PortMap.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// A USB device lies at most this many folders above the tty's device.
constexpr int kLevelsToUsbDevice = 3;

// The first line of a sysfs attribute; empty when there is none.
std::string Attribute(const fs::path& folder, const char* name) {
    std::string text;
    if (!ReadWholeFile((folder / name).string(), text)) return std::string();
    return text.substr(0, text.find('\n'));
}

// The tty's folder under the tty class when the path leads to a node of the device folder.
fs::path TtyFolder(const std::string& devicePath, const PortMapPlaces& places) {
    std::error_code error;
    const fs::path node = fs::canonical(devicePath, error);
    if (error) return fs::path();
    const fs::path devFolder = fs::canonical(places.devFolder, error);
    if (error || node.parent_path() != devFolder) return fs::path();
    return fs::path(places.ttyClass) / node.filename();
}

std::string DescribeUsbDevice(const fs::path& usb) {
    return DescribeUsbAdapter({Attribute(usb, "product"), Attribute(usb, "manufacturer"), Attribute(usb, "serial"),
                               Attribute(usb, "idVendor"), Attribute(usb, "idProduct")});
}

}  // namespace

std::string SerialPortDescription(int, const std::string& devicePath) {
    const fs::path tty = TtyFolder(devicePath, CurrentPortMapPlaces());
    std::error_code error;
    if (tty.empty() || !fs::exists(tty / "device", error)) return std::string();
    fs::path folder = fs::canonical(tty / "device", error);
    if (error) return std::string();
    for (int level = 0; level <= kLevelsToUsbDevice; ++level, folder = folder.parent_path())
        if (KindOfPath((folder / "idVendor").string()) == PathKind::RegularFile) return DescribeUsbDevice(folder);
    return kBuiltInSerialPort;
}

}  // namespace platform
