// Why a port will not open, on real objects: a pseudo-terminal held by another process, a map
// line naming a plain file, a link to a device that has gone, and a run without the rights.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "platform/Interrupts.h"
#include "platform/SerialPorts.h"
#include "serial/PortDiagnosis_posix.h"
#include "serial/RS232.h"
#include "tests/serial/ChildProcess.h"
#include "tests/serial/FakePortMap.h"
#include "tests/serial/PseudoTerminalPair.h"
#include "tests/support/FakeClock.h"
#include "tests/support/TestFolder.h"

namespace {

class OpenFailure : public ::testing::Test {
protected:
    SerialStatus OpenCom1(const std::string& device) {
        List(device);
        EXPECT_FALSE(port.Open(1, 38400, 'N', 8, 1));
        return port.LastOpenStatus();
    }
    // The port list as Refresh Serial Ports makes it, COM1 standing for device.
    void List(const std::string& device) {
        map.WriteMap("COM1=" + device + "\n");
        platform::ReadInstalledSerialPortNames();
    }
    FakePortMap map;
    CRS232 port;
};

// Root passes TIOCEXCL, so the lock is what makes the port busy here.
TEST_F(OpenFailure, APortLockedByAnotherProcessIsBusyAndNamesItsHolder) {
    PseudoTerminalPair pty;
    ASSERT_FALSE(pty.Slave().empty());
    ChildProcess holder({"sh", "-c", "exec 3<>" + pty.Slave() + " && flock -x 3 && echo $$ && exec sleep 30"});
    const std::string pid = holder.ReadLine();
    ASSERT_FALSE(pid.empty());
    // The shell prints its pid before it becomes sleep: the holder is asked for once it has.
    for (int tries = 0; tries < 500 && ReadWholeFile("/proc/" + pid + "/comm") != "sleep\n"; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const SerialStatus status = OpenCom1(pty.Slave());
    EXPECT_EQ(status.cause, SerialFailure::Busy);
    ASSERT_EQ(status.holders.size(), 1u);
    EXPECT_EQ(status.holders[0].name, "sleep");
    EXPECT_EQ(std::to_string(status.holders[0].pid), pid);
}

// The search for a port's holders over a copy of /proc's layout: each descriptor is a link whose
// text is compared, never followed, so a file that would stall a stat or an open cannot stall it.
class HolderSearchIn : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(pty.Slave().empty()); }
    // A process of the fake /proc with one descriptor that names target.
    void AddProcess(int pid, const std::string& name, const std::string& target) {
        const std::string fds = proc / (std::to_string(pid) + "/fd");
        std::filesystem::create_directories(fds);
        proc.WriteFile(std::to_string(pid) + "/comm", name + "\n");
        ASSERT_EQ(::symlink(target.c_str(), (fds + "/3").c_str()), 0);
    }
    std::vector<PortHolder> Search(HolderSearch& search, std::uint32_t limitMs = 1000) {
        return PortHoldersIn(proc.Path(), pty.Slave(), limitMs, search);
    }
    PseudoTerminalPair pty;
    TestFolder proc;
    TestFolder elsewhere;
};

// A process in another mount namespace names its own files: the same text there is another node.
TEST_F(HolderSearchIn, LeavesOutProcessesOfAnotherMountNamespace) {
    std::filesystem::create_directories(proc / "self/ns");
    ASSERT_EQ(::symlink("mnt:[4026531841]", (proc / "self/ns/mnt").c_str()), 0);
    AddProcess(100, "here", pty.Slave());
    AddProcess(200, "container", pty.Slave());
    for (const auto& [pid, space] : {std::pair{"100", "mnt:[4026531841]"}, std::pair{"200", "mnt:[4026532999]"}}) {
        std::filesystem::create_directories(proc / (std::string(pid) + "/ns"));
        ASSERT_EQ(::symlink(space, (proc / (std::string(pid) + "/ns/mnt")).c_str()), 0);
    }
    HolderSearch search;
    const std::vector<PortHolder> holders = Search(search);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0].name, "here");
}

TEST_F(HolderSearchIn, NamesOnlyTheDescriptorsWhoseLinksNameThePort) {
    // A link to the port by another name: a stat of it would reach the port, and it is not one.
    ASSERT_EQ(::symlink(pty.Slave().c_str(), (elsewhere / "alias").c_str()), 0);
    ASSERT_EQ(::mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
    AddProcess(100, "holder", pty.Slave());
    AddProcess(200, "aliased", elsewhere / "alias");
    AddProcess(300, "fifo", elsewhere / "fifo");
    AddProcess(400, "stale", "/net/gone/file (deleted)");
    HolderSearch search;
    const std::vector<PortHolder> holders = Search(search);
    ASSERT_EQ(holders.size(), 1u);
    EXPECT_EQ(holders[0].name, "holder");
    EXPECT_EQ(holders[0].pid, 100);
    EXPECT_EQ(search.end, HolderSearchEnd::Complete);
}

// A clock that moves on each time it is read, and may bring an interrupt with it.
class MovingClock : public FakeClock {
public:
    std::uint64_t MonotonicNs() override {
        now += stepMs;
        if (interruptAt != 0 && now >= interruptAt) platform::NoteInterrupt();
        return std::uint64_t(now) * 1000000u;
    }
    std::uint32_t stepMs = 0;
    std::uint32_t interruptAt = 0;
};

TEST_F(HolderSearchIn, EndsAtItsTimeLimitOrAtAnInterruptWithWhatItFound) {
    for (int pid = 1; pid <= 50; ++pid) AddProcess(pid, "p", "/dev/null");
    MovingClock clock;
    ScopedClock scoped(clock);
    clock.stepMs = 100;
    HolderSearch search;
    Search(search, 1000);
    EXPECT_EQ(search.end, HolderSearchEnd::TimedOut);
    EXPECT_GE(search.ms, 1000u);
    EXPECT_LT(search.ms, 1300u);

    clock.stepMs = 1;
    clock.interruptAt = clock.now + 10;
    Search(search, 1000);
    EXPECT_EQ(search.end, HolderSearchEnd::Interrupted);
    EXPECT_LT(search.ms, 20u);
}

TEST_F(OpenFailure, MissingNotSerialAndNotListed) {
    const std::string file = map.AddNode("plain");
    EXPECT_EQ(OpenCom1(file).cause, SerialFailure::NotSerial);
    // An adapter unplugged after the list was made: its by-id link stays, its node goes.
    const std::string node = map.AddNode("ttyUSB9");
    ASSERT_EQ(::symlink(node.c_str(), (map.Folder() / "link").c_str()), 0);
    List(map.Folder() / "link");
    ASSERT_EQ(::unlink(node.c_str()), 0);
    EXPECT_FALSE(port.Open(1, 38400, 'N', 8, 1));
    EXPECT_EQ(port.LastOpenStatus().cause, SerialFailure::Missing);
    EXPECT_FALSE(port.Open(9, 38400, 'N', 8, 1));
    EXPECT_EQ(port.LastOpenStatus().cause, SerialFailure::Missing);
}

// The errors that real objects here cannot bring about, by cause; the system's words come along.
TEST(OpenFailureStatus, SystemErrorsByCause) {
    const std::pair<int, SerialFailure> cases[] = {
        {ENOENT, SerialFailure::Missing},    {ENODEV, SerialFailure::Missing}, {ENXIO, SerialFailure::Missing},
        {EACCES, SerialFailure::Permission}, {EPERM, SerialFailure::Permission}, {EBUSY, SerialFailure::Busy},
        {EWOULDBLOCK, SerialFailure::Busy},  {ENOTTY, SerialFailure::NotSerial}, {EIO, SerialFailure::Other},
    };
    for (const auto& [err, cause] : cases) {
        const SerialStatus status = OpenFailureStatus(err, "/nonexistent/tty");
        EXPECT_EQ(status.cause, cause) << err;
        EXPECT_EQ(status.systemError, err);
        EXPECT_EQ(status.systemText, std::strerror(err));
    }
}

// The user's standing with the device's group, with the login's groups and the group database
// as the seam hands them.
TEST(DeviceAccess, MemberInTheDatabaseButNotInThisLogin) {
    TestFolder folder;
    folder.WriteFile("node", "");
    struct stat node{};
    ASSERT_EQ(stat((folder / "node").c_str(), &node), 0);
    const unsigned group = node.st_gid;
    struct Case {
        std::vector<unsigned> login;
        bool listed;
        GroupStanding standing;
    } const cases[] = {
        {{}, false, GroupStanding::NotMember},
        {{}, true, GroupStanding::MemberNotInLogin},
        {{group + 1, group}, true, GroupStanding::InLogin},
    };
    for (const Case& c : cases) {
        SetGroupLookup({[&c] { return c.login; }, [&c](unsigned, const std::string&) { return c.listed; }});
        const PortAccess access = DeviceAccess(folder / "node");
        EXPECT_EQ(access.standing, c.standing) << c.listed;
        EXPECT_FALSE(access.group.empty());
        EXPECT_FALSE(access.user.empty());
    }
    SetGroupLookup({});
}

// Run by the test below as an unprivileged user: opens the device named in the environment.
TEST(UnprivilegedChild, OpensTheDeviceItIsGiven) {
    const char* device = std::getenv("ZELT_DENIED_DEVICE");
    if (device == nullptr) GTEST_SKIP() << "only run by UnprivilegedRun";
    FakePortMap map;
    map.WriteMap(std::string("COM1=") + device + "\n");
    platform::ReadInstalledSerialPortNames();
    CRS232 port;
    EXPECT_FALSE(port.Open(1, 38400, 'N', 8, 1));
    const SerialStatus& status = port.LastOpenStatus();
    std::printf("cause=%s group=%s standing=%d\n", SerialFailureName(status.cause), status.access.group.c_str(),
                static_cast<int>(status.access.standing));
}

// A pseudo-terminal's slave is root's and its group's only (tty, or root in a container): nobody,
// in no group, may not open it.
TEST(UnprivilegedRun, APortTheUserMayNotOpenNamesTheGroup) {
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
    PseudoTerminalPair pty;
    ASSERT_FALSE(pty.Slave().empty());
    struct stat slave{};
    ASSERT_EQ(stat(pty.Slave().c_str(), &slave), 0);
    if ((slave.st_mode & S_IROTH) != 0) GTEST_SKIP() << "the slave is open to all here";
    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    setenv("ZELT_DENIED_DEVICE", pty.Slave().c_str(), 1);
    // The test folders of this program are its own user's: the child makes its own in /tmp.
    ChildProcess child({"/usr/bin/env", "TMPDIR=/tmp", "/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                        "--clear-groups", self, "--gtest_filter=UnprivilegedChild.*"});
    std::string result;
    for (int i = 0; i < 50 && result.empty(); ++i) {
        const std::string line = child.ReadLine();
        if (line.rfind("cause=", 0) == 0) result = line;
    }
    unsetenv("ZELT_DENIED_DEVICE");
    if (result.empty()) GTEST_SKIP() << "the unprivileged user cannot run the test program here";
    const struct group* owner = getgrgid(slave.st_gid);
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(result, std::string("cause=permission group=") + owner->gr_name +
                          " standing=" + std::to_string(static_cast<int>(GroupStanding::NotMember)));
}

}  // namespace
