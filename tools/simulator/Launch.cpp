/*
 * Brings the simulator up and takes it down again. RunSimulator opens the line first, because the
 * path that PublishPath hands out exists only then, opens the log next, and starts serving once
 * the path is published. The helpers report failure through a bool and a reason, which
 * RunSimulator prints before returning 3. RemoveLink runs on both ways out.
 */
#include "Launch.h"

#include "Line.h"
#include "Options.h"
#include "Simulator.h"
#include "TrafficLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

// Written beside the target and renamed, so a reader never sees half a path.
bool WritePathFile(const std::string& file, const std::string& path, std::string& error) {
    const std::string temporary = file + ".tmp";
    std::FILE* stream = std::fopen(temporary.c_str(), "w");
    const bool written = stream != nullptr && std::fprintf(stream, "%s\n", path.c_str()) > 0;
    // Closed even when the write failed. The result counts because buffered text may reach the
    // disk only now, and a full disk would show up here.
    const bool closed = stream != nullptr && std::fclose(stream) == 0;
    if (written && closed && std::rename(temporary.c_str(), file.c_str()) == 0) return true;
    error = "cannot write the path to " + file + ": " + std::strerror(errno);
    return false;
}

// An old link from an earlier session is replaced; any other file there is left alone.
bool MakeLink(const std::string& link, const std::string& target, std::string& error) {
    struct stat existing {};
    // lstat looks at the link itself, so a link whose old pseudo-terminal is gone is still found.
    // Anything else at that path makes symlink fail.
    if (lstat(link.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) unlink(link.c_str());
    if (symlink(target.c_str(), link.c_str()) == 0) return true;
    error = "cannot make the link " + link + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool OpenLine(const Options& options, Line& line, std::string& error) {
    if (options.device.empty()) return line.OpenPseudoTerminal(error);
    return line.OpenDevice(options.device, error);
}

bool OpenLog(const Options& options, TrafficLog& log, std::string& error) {
    // The self-test takes precedence: with verbose set as well, the log is echoed to stdout and
    // not to stderr.
    if (options.selfTest)
        log.EchoTo(stdout);
    else if (options.verbose)
        log.EchoTo(stderr);
    return options.logFile.empty() || log.Open(options.logFile, error);
}

bool PublishPath(const Options& options, const Line& line, std::string& error) {
    if (!options.pathFile.empty() && !WritePathFile(options.pathFile, line.Path(), error)) return false;
    if (!options.link.empty() && !MakeLink(options.link, line.Path(), error)) return false;
    // Printed after the file and the link are in place, so a program waiting for this output can
    // use either at once. The flush matters when stdout is a pipe, where the path would otherwise
    // sit in the buffer.
    std::printf("%s\n", line.Path().c_str());
    std::fflush(stdout);
    return true;
}

void RemoveLink(const Options& options) {
    struct stat existing {};
    if (options.link.empty() || lstat(options.link.c_str(), &existing) != 0) return;
    // Checked again at exit: if something other than a link now stands at the path, it stays.
    if (S_ISLNK(existing.st_mode)) unlink(options.link.c_str());
}

int RunSimulator(const Options& options) {
    Line line;
    TrafficLog log;
    std::string error;
    // The chain stops at the first failure, so error holds that step's reason and the later steps
    // are not tried.
    const bool ready =
        OpenLine(options, line, error) && OpenLog(options, log, error) && PublishPath(options, line, error);
    if (!ready) {
        std::fprintf(stderr, "zelt-simulator: %s\n", error.c_str());
        RemoveLink(options);
        return 3;
    }
    Simulator simulator(options, line, log);
    const int status = simulator.Run();
    RemoveLink(options);
    return status;
}

}  // namespace sim
