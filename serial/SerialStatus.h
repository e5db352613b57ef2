#pragma once
// What a serial device call ended in: done, or the cause it failed for, with the system's own
// error and what the system could tell about the port. The layer that shows things words it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum class SerialFailure { None, Missing, Permission, Busy, NotSerial, Other };

// A program that has the port open.
struct PortHolder {
    std::string name;
    int pid = 0;
};

// Where the user stands with the device's group, for a port that may not be opened.
enum class GroupStanding { Unknown, NotMember, MemberNotInLogin, InLogin };

struct PortAccess {
    std::string group;  // the device's group; empty when it is not known
    std::string user;
    GroupStanding standing = GroupStanding::Unknown;
    std::string owner;            // the device's owner; empty when it is not known
    unsigned mode = 0;            // the device's type and permission bits, as stat gives them
    bool groupPrivileged = false; // the group is root's (gid 0): joining it gives the whole system away
};

// What the driver said to the request for its lowest latency at open.
enum class LowLatencyAnswer { NotAsked, Accepted, Refused };

// How the search for a busy port's holders ended, and how long it took.
enum class HolderSearchEnd { NotAsked, Complete, TimedOut, Interrupted };
struct HolderSearch {
    HolderSearchEnd end = HolderSearchEnd::NotAsked;
    std::uint32_t ms = 0;
};

struct SerialStatus {
    SerialFailure cause = SerialFailure::None;
    int systemError = 0;      // errno or GetLastError(); 0 when the cause is not the system's error
    std::string systemText;   // the system's words for systemError
    std::vector<PortHolder> holders;  // busy: the programs seen holding the port
    HolderSearch holderSearch;        // busy: how the search for them went
    PortAccess access;                // permission: the device's group and the user's standing
    LowLatencyAnswer lowLatency = LowLatencyAnswer::NotAsked;

    bool Ok() const { return cause == SerialFailure::None; }
    static SerialStatus Failed(SerialFailure cause, int systemError = 0, std::string systemText = {}) {
        SerialStatus status;
        status.cause = cause;
        status.systemError = systemError;
        status.systemText = std::move(systemText);
        return status;
    }
};

// The cause's short name, as the trace writes it.
const char* SerialFailureName(SerialFailure cause);
