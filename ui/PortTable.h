#pragma once
// The rules that turn the installed ports into the window's port buttons.
#include "platform/PortName.h"
#include "resources/Resource.h"

// The lowest present ports, ascending, each once, into the slots; the rest stay as they are.
void FillPortTable(const int (&present)[platform::kHighestPortNumber], int (&table)[kPortButtonCount]);
// The slot to check: the wanted port's, else slot 0 when it holds a port, else -1.
int ChoosePortSlot(const int (&table)[kPortButtonCount], int wantedPort);
// Fills present and table from the system's list of ports; false when the list cannot be read
// (both are then empty).
bool ScanSerialPorts(int (&present)[platform::kHighestPortNumber], int (&table)[kPortButtonCount]);
