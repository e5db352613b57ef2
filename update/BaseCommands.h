#pragma once
// The raw commands that prepare the Base, with their line speeds and waits.
#include <cstdint>
#include <span>

class CRS232;

struct BaseCommand {
    int baudRate;        // 0 keeps the line speed; otherwise the port is reconfigured first
    const char* text;    // raw bytes written as they stand; empty writes nothing
    std::uint32_t waitMs;
    int waitTimes;       // the wait is repeated this many times
    bool purge;          // then both buffers are cleared and 10 ms waited
};

// Wakes the Base: before the firmware file is checked again.
std::span<const BaseCommand> BaseWakeCommands();
// Makes the Base relay to the radio module at 38400 baud.
std::span<const BaseCommand> BaseRelayCommands();

void SendBaseCommands(CRS232& port, std::span<const BaseCommand> commands);
