/*
 * An errno from a failed open becomes a status that explains itself. A permission error adds the
 * device's owner, group and mode and the user's standing in that group; a busy port adds the
 * processes that hold it. Those are found by walking the descriptor links of each process under
 * /proc, within a time limit and until an interrupt comes. One scan object carries the limit
 * across the whole walk, so the result may be partial and says so.
 */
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

#include "platform/Clock.h"
#include "platform/Interrupts.h"

namespace {

// Shared by the process and replaced by SetGroupLookup; an empty function in it means the system's
// own lookup.
GroupLookup& Lookup() {
    static GroupLookup lookup;
    return lookup;
}

std::vector<unsigned> SystemLoginGroups() {
    // The effective group goes in first because getgroups may leave it out. A duplicate does no
    // harm, as the list is only searched.
    std::vector<unsigned> groups{static_cast<unsigned>(getegid())};
    // With size 0, getgroups only returns the count.
    const int count = getgroups(0, nullptr);
    if (count <= 0) return groups;
    std::vector<gid_t> list(static_cast<std::size_t>(count));
    const int got = getgroups(count, list.data());
    // If the second call fails, got is -1, the loop does not run and the effective group alone
    // remains.
    for (int i = 0; i < got; ++i) groups.push_back(static_cast<unsigned>(list[static_cast<std::size_t>(i)]));
    return groups;
}

// A member through the database's list or as the user's primary group.
bool SystemListsMember(unsigned group, const std::string& user) {
    const passwd* account = getpwnam(user.c_str());
    // The group's member list usually leaves out users who have it as their primary group, so that
    // is checked separately.
    if (account != nullptr && account->pw_gid == group) return true;
    const struct group* entry = getgrgid(group);
    if (entry == nullptr) return false;
    for (char** member = entry->gr_mem; *member != nullptr; ++member)
        if (user == *member) return true;
    return false;
}

std::string UserName() {
    const passwd* account = getpwuid(geteuid());
    // An account without a database entry is shown by its number.
    return account != nullptr ? account->pw_name : std::to_string(geteuid());
}

// The kernel keeps only a short name in comm; if the process has ended meanwhile, the name is
// empty.
std::string ProcessName(const std::string& proc, const std::string& pid) {
    std::ifstream comm(proc + "/" + pid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Keeps process and descriptor numbers and drops entries such as ".", ".." and "self".
bool IsNumber(const char* text) { return *text != '\0' && std::strspn(text, "0123456789") == std::strlen(text); }

// What a descriptor's link names, read from /proc itself: the file it stands for is never looked
// at, so a stalled network or FUSE mount that another process has a file open on cannot block.
std::string LinkText(const std::string& link) {
    char text[4096];
    const ssize_t length = readlink(link.c_str(), text, sizeof text);
    // readlink neither ends the text with a zero nor reports a cut, so a full buffer counts as
    // unreadable.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return std::string();
    return std::string(text, static_cast<std::size_t>(length));
}

// The port by its names and its device number.
struct PortIdentity {
    std::string path;
    // The path with symbolic links resolved, since a descriptor's link names the real node and not
    // the alias it was opened by.
    std::string realPath;
    dev_t device = 0;
};

// A descriptor holds the port when its link names the port, or names another node of the same
// device under /dev, which is the only file system outside /proc that this looks at.
bool NamesPort(const std::string& text, const PortIdentity& port) {
    if (text.empty()) return false;
    // The names are compared first, which needs no file access.
    if (text == port.path || text == port.realPath) return true;
    // Sockets, pipes and files elsewhere stop here, before lstat could touch their file system.
    if (text.rfind("/dev/", 0) != 0) return false;
    struct stat node{};
    return lstat(text.c_str(), &node) == 0 && S_ISCHR(node.st_mode) && node.st_rdev == port.device;
}

// The mount namespace that a process of this /proc sees its files in, as /proc names it.
std::string MountNamespace(const std::string& proc, const std::string& pid) {
    return LinkText(proc + "/" + pid + "/ns/mnt");
}

// One bounded search: the start time and the interrupt count are taken at construction, and the
// limit covers all processes together, not each one.
class HolderScan {
public:
    HolderScan(std::string proc, std::uint32_t limitMs)
        : m_proc(std::move(proc)),
          m_ownNamespace(MountNamespace(m_proc, "self")),
          m_startNs(platform::CurrentClock().MonotonicNs()),
          m_limitNs(std::uint64_t(limitMs) * 1000000u),
          m_interrupts(platform::InterruptsSoFar()) {}

    // False once the time is up or an interrupt came: the search ends with what it found.
    bool GoOn() {
        // An interrupt takes precedence over the time limit. m_end never goes back to Complete, so
        // once stopped the search stays stopped.
        if (platform::InterruptsSoFar() != m_interrupts) m_end = HolderSearchEnd::Interrupted;
        else if (ElapsedNs() >= m_limitNs) m_end = HolderSearchEnd::TimedOut;
        return m_end == HolderSearchEnd::Complete;
    }

    bool HoldsPort(const std::string& pid, const PortIdentity& port) {
        // In another mount namespace (a container, a sandbox) the same name is another file:
        // its "/dev/pts/3" is a pseudo-terminal of its own.
        if (!m_ownNamespace.empty() && MountNamespace(m_proc, pid) != m_ownNamespace) return false;
        const std::string folder = m_proc + "/" + pid + "/fd";
        DIR* fds = opendir(folder.c_str());
        // The process has ended, or belongs to another user and may not be inspected; it then
        // counts as not holding the port.
        if (fds == nullptr) return false;
        bool holds = false;
        while (const dirent* entry = readdir(fds)) {
            if (!IsNumber(entry->d_name)) continue;
            holds = NamesPort(LinkText(folder + "/" + entry->d_name), port);
            // A match is kept even if the time runs out at that very descriptor, because holds is
            // already set.
            if (holds || !GoOn()) break;
        }
        closedir(fds);
        return holds;
    }

    HolderSearch Result() {
        // Whole milliseconds, rounded down: 12,900,000 ns gives 12.
        return HolderSearch{m_end, static_cast<std::uint32_t>(ElapsedNs() / 1000000u)};
    }

private:
    std::uint64_t ElapsedNs() const { return platform::CurrentClock().MonotonicNs() - m_startNs; }

    // Must stay declared before m_ownNamespace: members are initialised in this order, and that
    // one reads m_proc.
    std::string m_proc;
    std::string m_ownNamespace;
    std::uint64_t m_startNs;
    std::uint64_t m_limitNs;
    unsigned m_interrupts;
    HolderSearchEnd m_end = HolderSearchEnd::Complete;
};

}  // namespace

void SetGroupLookup(GroupLookup lookup) { Lookup() = std::move(lookup); }

std::vector<PortHolder> PortHoldersIn(const std::string& proc, const std::string& path, std::uint32_t limitMs,
                                      HolderSearch& search) {
    std::vector<PortHolder> holders;
    HolderScan scan(proc, limitMs);
    // realPath starts as the given path, so the comparison still works if realpath fails.
    PortIdentity port{path, path, 0};
    struct stat node{};
    // search is written only after a walk; on this early return and the one below it keeps what
    // the caller put in.
    if (stat(path.c_str(), &node) != 0 || !S_ISCHR(node.st_mode)) return holders;
    port.device = node.st_rdev;
    if (char* real = realpath(path.c_str(), nullptr)) {
        port.realPath = real;
        // realpath allocated the text with malloc, so it is freed here.
        std::free(real);
    }
    DIR* processes = opendir(proc.c_str());
    if (processes == nullptr) return holders;
    const std::string self = std::to_string(getpid());
    while (const dirent* entry = readdir(processes)) {
        if (!scan.GoOn()) break;
        const std::string pid = entry->d_name;
        // Our own process is skipped, since its descriptors do not explain why the port is busy.
        if (!IsNumber(entry->d_name) || pid == self || !scan.HoldsPort(pid, port)) continue;
        holders.push_back({ProcessName(proc, pid), std::atoi(pid.c_str())});
    }
    closedir(processes);
    search = scan.Result();
    // readdir promises no order; sorting by pid makes the list repeatable.
    std::sort(holders.begin(), holders.end(), [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return holders;
}

std::vector<PortHolder> PortHolders(const std::string& path, HolderSearch& search) {
    return PortHoldersIn("/proc", path, kHolderSearchLimitMs, search);
}

PortAccess DeviceAccess(const std::string& path) {
    PortAccess access;
    access.user = UserName();
    struct stat port{};
    // If the node cannot be read, only the user's name is filled in.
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
    // The session's groups decide first. A user added to the group after logging in is listed in
    // the database but not in the session, which gives MemberNotInLogin: a new login is needed.
    if (std::find(login.begin(), login.end(), port.st_gid) != login.end())
        access.standing = GroupStanding::InLogin;
    else
        access.standing = listed ? GroupStanding::MemberNotInLogin : GroupStanding::NotMember;
    return access;
}

// The error arrives as an argument, so the lookups made here cannot overwrite it as they could
// errno.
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
            // The search fills both the holders and, by reference, the record of how long it took
            // and how it ended.
            status.holders = PortHolders(path, status.holderSearch);
            return status;
        }
        case ENOTTY: return SerialStatus::Failed(SerialFailure::NotSerial, err, std::strerror(err));
        default: return SerialStatus::Failed(SerialFailure::Other, err, std::strerror(err));
    }
}
