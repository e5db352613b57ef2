#include "serial/PortDiagnosis_posix.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

namespace {

GroupLookup& Lookup() {
    static GroupLookup lookup;
    return lookup;
}

std::vector<unsigned> SystemLoginGroups() {
    std::vector<unsigned> groups{static_cast<unsigned>(getegid())};
    const int count = getgroups(0, nullptr);
    if (count <= 0) return groups;
    std::vector<gid_t> list(static_cast<std::size_t>(count));
    const int got = getgroups(count, list.data());
    for (int i = 0; i < got; ++i) groups.push_back(static_cast<unsigned>(list[static_cast<std::size_t>(i)]));
    return groups;
}

// A member through the database's list or as the user's primary group.
bool SystemListsMember(unsigned group, const std::string& user) {
    const passwd* account = getpwnam(user.c_str());
    if (account != nullptr && account->pw_gid == group) return true;
    const struct group* entry = getgrgid(group);
    if (entry == nullptr) return false;
    for (char** member = entry->gr_mem; *member != nullptr; ++member)
        if (user == *member) return true;
    return false;
}

std::string UserName() {
    const passwd* account = getpwuid(geteuid());
    return account != nullptr ? account->pw_name : std::to_string(geteuid());
}

std::string ProcessName(const std::string& pid) {
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

bool IsNumber(const char* text) { return *text != '\0' && std::strspn(text, "0123456789") == std::strlen(text); }

// Any of the process's descriptors that stands for the same device.
bool HoldsDevice(const std::string& pid, dev_t device) {
    const std::string folder = "/proc/" + pid + "/fd";
    DIR* fds = opendir(folder.c_str());
    if (fds == nullptr) return false;
    bool holds = false;
    while (const dirent* entry = readdir(fds)) {
        struct stat target{};
        if (!IsNumber(entry->d_name) || stat((folder + "/" + entry->d_name).c_str(), &target) != 0) continue;
        if (S_ISCHR(target.st_mode) && target.st_rdev == device) holds = true;
        if (holds) break;
    }
    closedir(fds);
    return holds;
}

}  // namespace

void SetGroupLookup(GroupLookup lookup) { Lookup() = std::move(lookup); }

std::vector<PortHolder> PortHolders(const std::string& path) {
    std::vector<PortHolder> holders;
    struct stat port{};
    if (stat(path.c_str(), &port) != 0 || !S_ISCHR(port.st_mode)) return holders;
    DIR* processes = opendir("/proc");
    if (processes == nullptr) return holders;
    const std::string self = std::to_string(getpid());
    while (const dirent* entry = readdir(processes)) {
        const std::string pid = entry->d_name;
        if (!IsNumber(entry->d_name) || pid == self || !HoldsDevice(pid, port.st_rdev)) continue;
        holders.push_back({ProcessName(pid), std::atoi(pid.c_str())});
    }
    closedir(processes);
    std::sort(holders.begin(), holders.end(), [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}

PortAccess DeviceAccess(const std::string& path) {
    PortAccess access;
    access.user = UserName();
    struct stat port{};
    if (stat(path.c_str(), &port) != 0) return access;
    const struct group* entry = getgrgid(port.st_gid);
    access.group = entry != nullptr ? entry->gr_name : std::to_string(port.st_gid);
    const passwd* owner = getpwuid(port.st_uid);
    access.owner = owner != nullptr ? owner->pw_name : std::to_string(port.st_uid);
    access.mode = static_cast<unsigned>(port.st_mode);
    access.groupPrivileged = port.st_gid == 0;
    const std::vector<unsigned> login = Lookup().loginGroups ? Lookup().loginGroups() : SystemLoginGroups();
    const bool listed = Lookup().listsMember ? Lookup().listsMember(port.st_gid, access.user)
                                             : SystemListsMember(port.st_gid, access.user);
    if (std::find(login.begin(), login.end(), port.st_gid) != login.end())
        access.standing = GroupStanding::InLogin;
    else
        access.standing = listed ? GroupStanding::MemberNotInLogin : GroupStanding::NotMember;
    return access;
}

SerialStatus OpenFailureStatus(int err, const std::string& path) {
    switch (err) {
        case ENOENT:
        case ENODEV:
        case ENXIO: return SerialStatus::Failed(SerialFailure::Missing, err, std::strerror(err));
        case EACCES:
        case EPERM: {
            SerialStatus status = SerialStatus::Failed(SerialFailure::Permission, err, std::strerror(err));
            status.access = DeviceAccess(path);
            return status;
        }
        case EBUSY:
        case EWOULDBLOCK: {
            SerialStatus status = SerialStatus::Failed(SerialFailure::Busy, err, std::strerror(err));
            status.holders = PortHolders(path);
            return status;
        }
        case ENOTTY: return SerialStatus::Failed(SerialFailure::NotSerial, err, std::strerror(err));
        default: return SerialStatus::Failed(SerialFailure::Other, err, std::strerror(err));
    }
}
