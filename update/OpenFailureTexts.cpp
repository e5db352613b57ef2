#include "update/OpenFailureTexts.h"

namespace {

// Texts are put together by appending: one sentence at a time, the way they read. Names stay as
// the system gives them: each place that shows or keeps the text escapes it once.
std::string Holder(const PortHolder& holder) {
    std::string text = holder.name;
    text += " (process ";
    text += std::to_string(holder.pid);
    text += ")";
    return text;
}

// The two services that take adapters by themselves are named with their fix.
std::string HolderText(const PortHolder& holder) {
    std::string text = Holder(holder);
    if (holder.name == "ModemManager")
        text += " has the port: it probes new serial devices. Keep it away with a udev rule that sets "
                "ID_MM_DEVICE_IGNORE=1 for the adapter, or stop it with \"sudo systemctl stop ModemManager\".";
    else if (holder.name == "brltty")
        text += ", the braille display service, has taken the adapter. Disable brltty's udev rule for the adapter "
                "(or remove brltty), then plug the adapter in again.";
    else
        text += " has the port open. Close that program and try again.";
    return text;
}

std::string BusyText(const SerialStatus& status) {
    if (status.holders.empty()) return "Another program has the port open. Close it and try again.";
    std::string text;
    for (const PortHolder& holder : status.holders) {
        if (!text.empty()) text += " ";
        text += HolderText(holder);
    }
    return text;
}

// "crw-rw----": the device's type and permission bits as ls shows them.
std::string ModeText(unsigned mode) {
    constexpr unsigned kTypeBits = 0170000, kCharacterDevice = 0020000;
    std::string text((mode & kTypeBits) == kCharacterDevice ? "c" : "-");
    const char letters[] = "rwx";
    for (int bit = 8; bit >= 0; --bit) text += (mode >> bit) & 1u ? letters[(8 - bit) % 3] : '-';
    return text;
}

bool ReadWrite(unsigned mode, unsigned readBit, unsigned writeBit) { return (mode & readBit) && (mode & writeBit); }

// The group is no way in when its members may not read and write the device, and joining a
// group of root's would give the user the whole system: an administrator must decide then.
bool NeedsAdministrator(const PortAccess& access) {
    if (access.mode == 0 || access.owner.empty() || access.standing == GroupStanding::Unknown) return false;
    if (!ReadWrite(access.mode, 0040, 0020)) return true;
    return access.standing == GroupStanding::NotMember && access.groupPrivileged;
}

// Who may open the device, from its owner, group and mode; an administrator must change them.
std::string WhoMayOpenText(const PortAccess& access, const std::string& device) {
    const std::string& owner = access.owner;
    const std::string& group = access.group;
    std::string who;
    if (ReadWrite(access.mode, 0400, 0200)) who = owner;
    if (ReadWrite(access.mode, 0040, 0020)) who += (who.empty() ? "" : " and ") + std::string("the members of the group ") + group;
    std::string text = "You may not open " + device + ": it belongs to " + owner + " and the group " + group +
                       " with the mode " + ModeText(access.mode) + ", so ";
    text += who.empty() ? "nobody may open it." : "only " + who + " may open it.";
    text += " An administrator must give " + access.user +
            " access to it, for example with a udev rule.";
    return text;
}

std::string PermissionText(const SerialStatus& status, const std::string& device) {
    const PortAccess& access = status.access;
    const std::string group = access.group;
    const std::string user = access.user;
    if (NeedsAdministrator(access)) return WhoMayOpenText(access, device);
    std::string text = "You may not open ";
    text += device;
    switch (access.standing) {
        case GroupStanding::NotMember:
            text += ": it belongs to the group ";
            text += group;
            text += ", and ";
            text += user;
            text += " is not a member. Add the user with \"sudo usermod -aG ";
            text += group;
            text += " ";
            text += user;
            text += "\", then log out and in again.";
            return text;
        case GroupStanding::MemberNotInLogin:
            text += ": ";
            text += user;
            text += " is a member of its group ";
            text += group;
            text += ", but not in this login yet. Log out and in again.";
            return text;
        default: break;
    }
    text += " (";
    text += status.systemText;
    text += ").";
    return text;
}

std::string OtherText(const SerialStatus& status) {
    if (status.systemText.empty()) return "The port could not be opened.";
    std::string text = "The system says: ";
    text += status.systemText;
    text += ".";
    return text;
}

}  // namespace

std::string OpenFailureCauseText(const SerialStatus& status, const std::string& devicePath, bool canRefreshPorts) {
    const std::string device = devicePath.empty() ? "the port" : devicePath;
    switch (status.cause) {
        case SerialFailure::None: return std::string();
        case SerialFailure::Missing:
            // The terminal lists the ports once, as the program starts.
            return canRefreshPorts ? "The port is no longer there. Plug the Base in and press \"Refresh Serial Ports\"."
                                   : "The port is no longer there. Plug the Base in and start the program again.";
        case SerialFailure::Busy: return BusyText(status);
        case SerialFailure::Permission: return PermissionText(status, device);
        case SerialFailure::NotSerial: return device + " is not a serial device. Check the port's line in the port map.";
        case SerialFailure::Other: break;
    }
    return OtherText(status);
}
