#pragma once
// A port map and a device tree in a test folder, used in place of the user's map and the
// system's devices for as long as the object lives.
#include <map>
#include <string>

#include "platform/posix/PortMap.h"
#include "tests/support/TestFolder.h"

class FakePortMap {
public:
    FakePortMap();
    ~FakePortMap();
    FakePortMap(const FakePortMap&) = delete;
    FakePortMap& operator=(const FakePortMap&) = delete;

    const platform::PortMapPlaces& Places() const { return m_places; }
    const TestFolder& Folder() const { return m_folder; }

    // A plain file that stands for a device node under the fake /dev; returns its path.
    std::string AddNode(const std::string& name) const;
    // A tty as the kernel lists it, with its node. Without hardware it has no device link;
    // type, when given, is what its type attribute reads.
    std::string AddTty(const std::string& name, bool hardware = true, const std::string& type = "") const;
    // A USB adapter's tty, shaped as the kernel makes it: the tty's device link leads to the USB
    // interface (ttyACM) or to a port below it (ttyUSB), and the USB device above the interface
    // holds the attributes, each name=value of `attributes` a file.
    std::string AddUsbTty(const std::string& name, const std::map<std::string, std::string>& attributes) const;
    // Unplugs: the tty and its node disappear.
    void RemoveTty(const std::string& name) const;
    // A /dev/serial/by-id link to a tty's node, relative as udev makes them; returns the link's path.
    std::string AddByIdLink(const std::string& link, const std::string& ttyName) const;

    void WriteMap(const std::string& text) const;
    std::string MapText() const;

private:
    TestFolder m_folder;
    platform::PortMapPlaces m_places;
};
