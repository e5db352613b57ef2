// The port map file: read as it stands, new devices appended, nothing else rewritten.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/PortName.h"
#include "platform/posix/ConfigFolder.h"
#include "platform/posix/PortMap.h"

namespace platform {

namespace {

// The whole file; empty when there is none, nullopt when it is there but cannot be read. Only
// a regular file is read: a FIFO in its place would hang the start.
std::optional<std::string> ReadMapText(const std::string& path) {
    if (KindOfPath(path) == PathKind::Absent) return std::string();
    std::string text;
    if (!ReadWholeFile(path, text)) return std::nullopt;
    return text;
}

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Lines name=path; blank lines, comments (# or ;) and lines without both halves are skipped.
std::vector<PortMapEntry> ParseMap(const std::string& text) {
    std::vector<PortMapEntry> entries;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::string trimmed = Trimmed(line);
        const std::size_t equals = trimmed.find('=');
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';' || equals == std::string::npos) continue;
        PortMapEntry entry{Trimmed(trimmed.substr(0, equals)), Trimmed(trimmed.substr(equals + 1))};
        if (!entry.name.empty() && !entry.path.empty()) entries.push_back(entry);
    }
    return entries;
}

bool IsMapped(const std::vector<PortMapEntry>& entries, const SerialDeviceNode& device) {
    for (const PortMapEntry& entry : entries)
        if (entry.path == device.identity || SameDevice(entry.path, device.node)) return true;
    return false;
}

int LowestFreePort(const std::vector<PortMapEntry>& entries) {
    bool taken[kHighestPortNumber + 1] = {};
    for (const PortMapEntry& entry : entries) taken[PortNumberOfName(entry.name)] = true;
    for (int port = 1; port <= kHighestPortNumber; ++port)
        if (!taken[port]) return port;
    return 0;
}

bool WriteMapText(const std::string& path, const std::string& text) {
    if (!MakeFolders(path.substr(0, path.rfind('/') + 1), 0755)) return false;
    return ReplaceFileText(path, text);
}

}  // namespace

std::string MapReadProblem(const std::string& path) {
    struct stat info{};
    if (stat(path.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISDIR(info.st_mode)) return "it is a folder";
    if (!S_ISREG(info.st_mode)) return "it is not a regular file";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::strerror(errno);
    close(fd);
    return "it could not be read to its end";
}

bool DevicePresent(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool SameDevice(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

std::optional<std::vector<PortMapEntry>> LoadPortMap(const PortMapPlaces& places) {
    std::optional<std::string> text = ReadMapText(places.mapFile);
    if (!text) return std::nullopt;
    std::vector<PortMapEntry> entries = ParseMap(*text);
    std::string added;
    for (const SerialDeviceNode& device : FindSerialDevices(places)) {
        const int port = IsMapped(entries, device) ? 0 : LowestFreePort(entries);
        if (port == 0) continue;
        entries.push_back({"COM" + std::to_string(port), device.identity});
        added += entries.back().name + "=" + device.identity + "\n";
    }
    if (added.empty()) return entries;
    if (!text->empty() && text->back() != '\n') *text += '\n';
    // A map that cannot be written still serves this run; the numbers are given again next time.
    WriteMapText(places.mapFile, *text + added);
    return entries;
}

}  // namespace platform
