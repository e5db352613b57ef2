/*
 * Turns the system's port names into flags indexed by port number minus one, skipping names that
 * map to port 0.
 */
#include "serial/PortList.h"

#include <algorithm>
#include <optional>

#include "platform/SerialPorts.h"

int MarkPresentPorts(const std::vector<std::string>& names, int (&present)[platform::kHighestPortNumber]) {
    int found = 0;
    for (const std::string& name : names) {
        const int port = platform::PortNumberOfName(name);
        if (port == 0) continue;
        present[port - 1] = 1;
        ++found;
    }
    return found;
}

bool ListPresentPorts(int (&present)[platform::kHighestPortNumber]) {
    std::fill(std::begin(present), std::end(present), 0);
    const std::optional<std::vector<std::string>> names = platform::ReadInstalledSerialPortNames();
    // The flags are already cleared, so a failed read leaves no port marked.
    if (!names) return false;
    MarkPresentPorts(*names, present);
    return true;
}
