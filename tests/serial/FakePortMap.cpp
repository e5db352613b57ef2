/*
 * Builds a small device tree and port map in a test folder and has the platform code look there.
 * The constructor hands over a pointer to m_places and the destructor withdraws it, so the object
 * must live as long as the ports are in use. The adding methods create the same files and links
 * that the kernel and udev would.
 */
#include "tests/serial/FakePortMap.h"

#include <filesystem>

namespace fs = std::filesystem;

FakePortMap::FakePortMap() {
    // The three folders keep their final slash because names are appended to them directly, as in
    // devFolder + name.
    m_places = {m_folder / "config/serial-ports.conf", m_folder / "sys/class/tty/", m_folder / "dev/",
                m_folder / "dev/serial/by-id/"};
    fs::create_directories(m_places.ttyClass);
    fs::create_directories(m_places.byIdFolder);
    platform::SetPortMapPlaces(&m_places);
}

FakePortMap::~FakePortMap() { platform::SetPortMapPlaces(nullptr); }

std::string FakePortMap::AddNode(const std::string& name) const {
    const std::string node = m_places.devFolder + name;
    m_folder.WriteFile("dev/" + name, "");
    return node;
}

std::string FakePortMap::AddTty(const std::string& name, bool hardware, const std::string& type) const {
    const std::string tty = m_places.ttyClass + name;
    fs::create_directories(tty);
    if (hardware) {
        fs::create_directories(m_folder / ("sys/devices/" + name));
        fs::create_directory_symlink(m_folder / ("sys/devices/" + name), tty + "/device");
    }
    if (!type.empty()) m_folder.WriteFile("sys/class/tty/" + name + "/type", type + "\n");
    return AddNode(name);
}

std::string FakePortMap::AddUsbTty(const std::string& name, const std::map<std::string, std::string>& attributes) const {
    const std::string usb = "sys/devices/pci0000:00/0000:00:14.0/usb1/1-" + name;
    const std::string usbInterface = usb + "/1-" + name + ":1.0";
    // rfind at position 0 is a prefix test. For ttyUSB0 the path ends in 1-ttyUSB0:1.0/ttyUSB0,
    // for ttyACM0 in 1-ttyACM0:1.0, so the attributes lie two levels above the first and one above
    // the second.
    const std::string device = name.rfind("ttyUSB", 0) == 0 ? usbInterface + "/" + name : usbInterface;
    fs::create_directories(m_folder / device);
    for (const auto& [attribute, value] : attributes) m_folder.WriteFile(usb + "/" + attribute, value);
    fs::create_directories(m_places.ttyClass + name);
    fs::create_directory_symlink(m_folder / device, m_places.ttyClass + name + "/device");
    return AddNode(name);
}

void FakePortMap::RemoveTty(const std::string& name) const {
    // remove_all deletes the device link itself and not its target, so the folder under
    // sys/devices stays, and a by-id link is left dangling.
    fs::remove_all(m_places.ttyClass + name);
    fs::remove(m_places.devFolder + name);
}

std::string FakePortMap::AddByIdLink(const std::string& link, const std::string& ttyName) const {
    const std::string path = m_places.byIdFolder + link;
    // The link is resolved from dev/serial/by-id, so two steps up lead to dev; the node need not
    // exist yet.
    fs::create_symlink("../../" + ttyName, path);
    return path;
}

void FakePortMap::WriteMap(const std::string& text) const {
    // The constructor makes no config folder, so until the first call there is no map at all.
    fs::create_directories(m_folder / "config");
    m_folder.WriteFile("config/serial-ports.conf", text);
}

std::string FakePortMap::MapText() const { return m_folder.ReadFile("config/serial-ports.conf"); }
