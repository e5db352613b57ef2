#include "TraceFile.h"

#include <cerrno>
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
    return "not a regular file";
}

// What is wrong with the opened file, or an empty text.
std::string CheckFile(int fd, const std::vector<std::string>& ownFiles) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return std::string("it is ") + FileType(info.st_mode) + ", not a regular file";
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

}  // namespace

// Opened without waiting, so that a FIFO is refused rather than waited on.
bool ReadTraceFile(const std::string& path, const std::vector<std::string>& ownFiles, Trace& trace,
                   std::string& error) {
    const std::string name = "the trace " + Escaped(path);
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + name + ": " + std::strerror(errno);
        return false;
    }
    std::string problem = CheckFile(fd, ownFiles);
    std::string text;
    if (problem.empty() && !ReadAll(fd, text)) problem = "it cannot be read whole";
    close(fd);
    if (problem.empty() && ParseTrace(text, trace, problem)) return true;
    error = name + ": " + problem;
    return false;
}

}  // namespace sim
