/*
 * Puts the present ports into the button slots and picks the slot to check; -1 marks an empty
 * slot.
 */
#include "ui/PortTable.h"

#include <algorithm>
#include <iterator>

#include "serial/PortList.h"

void FillPortTable(const int (&present)[platform::kHighestPortNumber], int (&table)[kPortButtonCount]) {
    int slot = 0;
    // Index 0 stands for port 1: with only present[2] and present[6] set, the slots get 3 and 7.
    for (int port = 1; port <= platform::kHighestPortNumber && slot < kPortButtonCount; ++port)
        if (present[port - 1] == 1) table[slot++] = port;
}

int ChoosePortSlot(const int (&table)[kPortButtonCount], int wantedPort) {
    // A wanted port of -1 must skip the search, or it would match an empty slot.
    for (int slot = 0; wantedPort != -1 && slot < kPortButtonCount; ++slot)
        if (table[slot] == wantedPort) return slot;
    return table[0] != -1 ? 0 : -1;
}

bool ScanSerialPorts(int (&present)[platform::kHighestPortNumber], int (&table)[kPortButtonCount]) {
    // Cleared first, since FillPortTable leaves unused slots alone and a failed listing must not
    // keep old ports.
    std::fill(std::begin(table), std::end(table), -1);
    if (!ListPresentPorts(present)) return false;
    FillPortTable(present, table);
    return true;
}
