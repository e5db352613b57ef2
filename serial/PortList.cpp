// The installed serial ports as the window's port table.
#include <algorithm>

#include "platform/SerialPorts.h"
#include "serial/PortTable.h"

bool ScanSerialPorts(int (&present)[platform::kHighestPortNumber], int (&table)[kPortButtonCount]) {
    std::fill(std::begin(present), std::end(present), 0);
    std::fill(std::begin(table), std::end(table), -1);
    const std::optional<std::vector<std::string>> names = platform::ReadInstalledSerialPortNames();
    if (!names) return false;
    if (MarkPresentPorts(*names, present) > 0) FillPortTable(present, table);
    return true;
}
