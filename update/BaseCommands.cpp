/*
 * Holds two command sequences for the Base as tables and plays them in order over an open port.
 * Each entry may change the speed, write, wait and purge, in that order, so its text goes out at
 * its own new speed.
 */
#include "update/BaseCommands.h"

#include <array>

#include "serial/RS232.h"
#include "serial/WaitAtLeast.h"

namespace {

constexpr std::uint32_t kPurgeWaitMs = 10;

constexpr std::array<BaseCommand, 3> kWake = {{
    {0, "\x1B$:U9", 30, 1, false},
    {19200, "\x1B$:U9", 30, 1, false},
    {38400, "", 30, 1, false},
}};

// Order matters: the fourth entry keeps the 38400 baud set by the third. Its wait is 2 x 500 =
// 1000 ms.
constexpr std::array<BaseCommand, 5> kRelay = {{
    {9600, "<<$:U9", 200, 1, true},
    {19200, "<<$:U9", 200, 1, true},
    {38400, "<\r", 200, 1, true},
    {0, "<<RS<#C14", 500, 2, true},
    {38400, "", 200, 1, false},
}};

}  // namespace

std::span<const BaseCommand> BaseWakeCommands() { return kWake; }
std::span<const BaseCommand> BaseRelayCommands() { return kRelay; }

// The Base's answers are never read: the speed changes and purges discard them.
void SendBaseCommands(CRS232& port, std::span<const BaseCommand> commands) {
    for (const BaseCommand& command : commands) {
        if (command.baudRate != 0) port.Reconfigure(command.baudRate, 'N', '8');
        if (command.text[0] != '\0') port.WriteString(command.text);
        for (int i = 0; i < command.waitTimes; ++i) WaitAtLeast(command.waitMs);
        if (command.purge) port.PurgeAndWait(kPurgeWaitMs);
    }
}
