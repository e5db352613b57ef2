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

std::string PermissionText(const SerialStatus& status, const std::string& device) {
    const PortAccess& access = status.access;
    const std::string group = access.group;
    const std::string user = access.user;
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

std::string OpenFailureCauseText(const SerialStatus& status, const std::string& devicePath) {
    const std::string device = devicePath.empty() ? "the port" : devicePath;
    switch (status.cause) {
        case SerialFailure::None: return std::string();
        case SerialFailure::Missing:
            return "The port is no longer there. Plug the Base in and press \"Refresh Serial Ports\".";
        case SerialFailure::Busy: return BusyText(status);
        case SerialFailure::Permission: return PermissionText(status, device);
        case SerialFailure::NotSerial: return device + " is not a serial device. Check the port's line in the port map.";
        case SerialFailure::Other: break;
    }
    return OtherText(status);
}
