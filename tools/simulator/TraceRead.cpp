#include "TraceFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

bool SameFile(const struct stat& file, const std::string& other) {
    struct stat info {};
    return !other.empty() && stat(other.c_str(), &info) == 0 && info.st_dev == file.st_dev &&
           info.st_ino == file.st_ino;
}

const char* FileType(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISBLK(mode)) return "a block device";
    return "something else";
}

// What is wrong with the opened file, or an empty text; named is what the path was before.
std::string CheckFile(int fd, const struct stat& named, const std::vector<std::string>& ownFiles) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return std::string("it is ") + FileType(info.st_mode) + ", not a regular file";
    if (info.st_dev != named.st_dev || info.st_ino != named.st_ino) return "it was replaced while it was opened";
    for (const std::string& own : ownFiles)
        if (SameFile(info, own)) return "it is the simulator's own file " + Escaped(own);
    if (std::uint64_t(info.st_size) > kLargestTraceFile)
        return "it is larger than " + std::to_string(kLargestTraceFile >> 20) + " MiB";
    return {};
}

bool ReadAll(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.size() > kLargestTraceFile) return false;
    }
}

// The path with its links resolved, and what it names there; an empty text, or what is wrong.
std::string LookAt(const std::string& path, std::string& real, struct stat& named) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::strerror(errno);
    real = resolved;
    free(resolved);
    if (lstat(real.c_str(), &named) != 0) return std::strerror(errno);
    return {};
}

}  // namespace

// What the path names is looked at before anything is opened: opening a serial device raises
// its modem lines, and a FIFO's writer would take the open as its reader. Links are resolved
// first, so that the open itself never follows one.
bool ReadTraceFile(const std::string& path, const std::vector<std::string>& ownFiles, Trace& trace,
                   std::string& error) {
    const std::string name = "the trace " + Escaped(path);
    std::string real;
    struct stat named {};
    if (const std::string problem = LookAt(path, real, named); !problem.empty()) {
        error = "cannot open " + name + ": " + problem;
        return false;
    }
    if (!S_ISREG(named.st_mode)) {
        error = name + ": it is " + FileType(named.st_mode) + ", not a regular file";
        return false;
    }
    const int fd = open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + name + ": " + std::strerror(errno);
        return false;
    }
    std::string problem = CheckFile(fd, named, ownFiles);
    std::string text;
    if (problem.empty() && !ReadAll(fd, text)) problem = "it cannot be read whole";
    close(fd);
    if (problem.empty() && ParseTrace(text, trace, problem)) return true;
    error = name + ": " + problem;
    return false;
}

}  // namespace sim
