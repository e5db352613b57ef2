/*
 * Defines write, ftruncate, unlink and flock inside the test program, so its calls land here and
 * go on to the kernel through syscall. KilledAt forks, arms g_armed in the child alone and runs
 * the work there; the first three wrappers ask Hits whether this call is the chosen one, and
 * SIGKILL then ends the child without any cleanup. The parent recognises that end by the wait
 * status. BeforeLockOf is separate: its hook acts in the calling process, through flock.
 */
#include "tests/record/KillPoint.h"

#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <utility>

namespace {

struct Armed {
    bool on = false;
    KillAt call = KillAt::Write;
    std::string name;
    int left = 0;
};
Armed g_armed;

std::string LastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string NameOfFd(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    return length < 0 ? std::string() : LastPart(std::string(target, static_cast<std::size_t>(length)));
}

struct BeforeLock {
    std::string name;
    std::function<void()> act;
};
BeforeLock g_beforeLock;

bool Hits(KillAt call, const std::string& name) {
    if (!g_armed.on || g_armed.call != call || name != g_armed.name) return false;
    // Counts matching calls down: with nth 2 the first leaves 1, and the second reaches 0 and
    // hits.
    return --g_armed.left == 0;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    const bool armed = g_armed.on && (g_armed.call == KillAt::Write || g_armed.call == KillAt::PartWrite);
    const bool hit = armed && Hits(g_armed.call, NameOfFd(fd));
    if (hit && g_armed.call == KillAt::PartWrite) {
        // The division rounds down: of 100 bytes, 66 are passed on.
        syscall(SYS_write, fd, bytes, count * 2 / 3);
        std::raise(SIGKILL);
    }
    const auto done = static_cast<ssize_t>(syscall(SYS_write, fd, bytes, count));
    if (hit) std::raise(SIGKILL);
    return done;
}

extern "C" int ftruncate(int fd, off_t length) noexcept {
    if (g_armed.on && Hits(KillAt::Truncate, NameOfFd(fd))) std::raise(SIGKILL);
    return static_cast<int>(syscall(SYS_ftruncate, fd, length));
}

extern "C" int unlink(const char* path) noexcept {
    if (g_armed.on && Hits(KillAt::Unlink, LastPart(path))) std::raise(SIGKILL);
    return static_cast<int>(syscall(SYS_unlink, path));
}

extern "C" int flock(int fd, int operation) noexcept {
    // The hook is emptied before it is called, so a lock of the same file inside act does not
    // start it again.
    if (g_beforeLock.act && NameOfFd(fd) == g_beforeLock.name) std::exchange(g_beforeLock.act, nullptr)();
    return static_cast<int>(syscall(SYS_flock, fd, operation));
}

void BeforeLockOf(const std::string& fileName, std::function<void()> act) { g_beforeLock = {fileName, std::move(act)}; }

bool KilledAt(KillAt call, const std::string& fileName, int nth, const std::function<void()>& run) {
    const pid_t child = fork();
    if (child == 0) {
        g_armed = Armed{true, call, fileName, nth};
        run();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
