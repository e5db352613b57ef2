#include "serial/PortTable.h"

#include <cctype>
#include <cstdio>

namespace {
bool EqualIgnoringCase(const std::string& a, const char* b) {
    std::size_t at = 0;
    for (; at < a.size() && b[at] != '\0'; ++at)
        if (std::tolower(static_cast<unsigned char>(a[at])) != std::tolower(static_cast<unsigned char>(b[at])))
            return false;
    return at == a.size() && b[at] == '\0';
}
}  // namespace

int ComPortNumber(const std::string& name) {
    char candidate[16];
    for (int port = 1; port <= kHighestPortNumber; ++port) {
        std::snprintf(candidate, sizeof candidate, "COM%d", port);
        if (EqualIgnoringCase(name, candidate)) return port;
    }
    return 0;
}

int MarkPresentPorts(const std::vector<std::string>& names, int (&present)[kHighestPortNumber]) {
    int found = 0;
    for (const std::string& name : names) {
        const int port = ComPortNumber(name);
        if (port == 0) continue;
        present[port - 1] = 1;
        ++found;
    }
    return found;
}

void FillPortTable(const int (&present)[kHighestPortNumber], int (&table)[kPortSlotCount]) {
    int slot = 0;
    for (int port = 1; port <= kHighestPortNumber && slot < kPortSlotCount; ++port)
        if (present[port - 1] == 1) table[slot++] = port;
}

int ChoosePortSlot(const int (&table)[kPortSlotCount], int wantedPort) {
    for (int slot = 0; wantedPort != -1 && slot < kPortSlotCount; ++slot)
        if (table[slot] == wantedPort) return slot;
    return table[0] != -1 ? 0 : -1;
}
