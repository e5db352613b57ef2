#pragma once
// Why a tty could not be opened, from the system's error: the cause, the programs that hold a
// busy port and the user's standing with the group of a denied one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "serial/SerialStatus.h"

// The status for an open of path that failed with errno err.
SerialStatus OpenFailureStatus(int err, const std::string& path);
// The programs that have path open, as far as this user may look (every one for root), without
// this one. It reads only what /proc says of each descriptor, and ends with what it found after
// limitMs or at an interrupt; search says how it ended. proc is /proc, or a tests' copy of its layout.
std::vector<PortHolder> PortHoldersIn(const std::string& proc, const std::string& path, std::uint32_t limitMs,
                                      HolderSearch& search);
inline constexpr std::uint32_t kHolderSearchLimitMs = 1000;
std::vector<PortHolder> PortHolders(const std::string& path, HolderSearch& search);
// The device's group and whether the user is in it, in this login or only in the group database.
PortAccess DeviceAccess(const std::string& path);

// The groups of this login and the group database's members of a group, replaceable because
// tests never edit the group database; empty functions restore the system's.
struct GroupLookup {
    std::function<std::vector<unsigned>()> loginGroups;
    std::function<bool(unsigned group, const std::string& user)> listsMember;
};
void SetGroupLookup(GroupLookup lookup);
