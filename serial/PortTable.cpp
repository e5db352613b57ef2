/*
 * Lists the flagged ports in ascending order in a button table and picks the slot to select.
 */
#include "serial/PortTable.h"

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

// Slots past the last port keep the caller's value; ChoosePortSlot takes -1 as empty.
void FillPortTable(const int (&present)[platform::kHighestPortNumber], int (&table)[kPortButtonCount]) {
    int slot = 0;
    for (int port = 1; port <= platform::kHighestPortNumber && slot < kPortButtonCount; ++port)
        if (present[port - 1] == 1) table[slot++] = port;
}

int ChoosePortSlot(const int (&table)[kPortButtonCount], int wantedPort) {
    // A wanted -1 skips the search, as it would match an empty slot.
    for (int slot = 0; wantedPort != -1 && slot < kPortButtonCount; ++slot)
        if (table[slot] == wantedPort) return slot;
    return table[0] != -1 ? 0 : -1;
}
