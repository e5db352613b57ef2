// Per-user settings as an INI file: <config>/<company>/<app>.conf, [section] entry=value.
#include <sstream>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/posix/ConfigFolder.h"

namespace platform {

namespace {

std::string SettingsPath(const std::string& company, const std::string& app) {
    return CompanyConfigFolder(company) + app + ".conf";
}

// Only a regular file is read: a FIFO in its place would hang the start.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::string text;
    // A missing or unreadable file gives no lines, which makes ReadProfileInt return its default.
    if (!ReadWholeFile(path, text)) return lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Without this a file with CRLF line ends would match no section, since the header is
        // compared whole.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool IsSectionLine(const std::string& line) { return !line.empty() && line.front() == '['; }

// Index of the entry's line inside the section, or -1; sectionEnd is where a new entry goes.
int FindEntry(const std::vector<std::string>& lines, const std::string& section, const std::string& entry,
              int& sectionStart, int& sectionEnd) {
    sectionStart = sectionEnd = -1;
    bool inSection = false;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const std::string& line = lines[static_cast<std::size_t>(i)];
        if (IsSectionLine(line)) {
            // Only the first section of that name is searched; a second one further down is not
            // reached.
            if (inSection) break;
            inSection = line == "[" + section + "]";
            if (inSection) sectionStart = i;
            continue;
        }
        if (!inSection) continue;
        // Blank lines don't move the end, so a new entry joins the others: with [A], x=1, a blank
        // line and [B], sectionEnd is 2, before the blank.
        if (!line.empty()) sectionEnd = i + 1;
        // The '=' is part of the prefix, so looking for "Port" does not stop at "PortName=1".
        if (line.rfind(entry + "=", 0) == 0) return i;
    }
    // A section without entries takes its first one right below the header.
    if (sectionStart >= 0 && sectionEnd < 0) sectionEnd = sectionStart + 1;
    return -1;
}

// Reads a leading decimal number and ignores what follows it; without a number, or with one too
// big for long long, it fails and value stays as it was.
bool ParseInt(const std::string& text, int& value) {
    std::istringstream in(text);
    long long parsed = 0;
    if (!(in >> parsed)) return false;
    // Keeps the low 32 bits, so 4294967295 reads as -1.
    value = static_cast<int>(static_cast<std::uint32_t>(parsed));
    return true;
}

}  // namespace

std::string ProfileFilePath(const std::string& company, const std::string& app) {
    return SettingsPath(company, app);
}

int ReadProfileInt(const std::string& company, const std::string& app, const std::string& section,
                   const std::string& entry, int defaultValue) {
    std::vector<std::string> lines = ReadLines(SettingsPath(company, app));
    int start = 0, end = 0;
    int at = FindEntry(lines, section, entry, start, end);
    int value = defaultValue;
    if (at < 0 || !ParseInt(lines[static_cast<std::size_t>(at)].substr(entry.size() + 1), value)) return defaultValue;
    return value;
}

// Rewrites the whole file with one line changed or added; comments, blank lines and other entries
// keep their text and order.
bool WriteProfileInt(const std::string& company, const std::string& app, const std::string& section,
                     const std::string& entry, int value) {
    // The folder must exist first, because ReplaceFileText puts its temporary file there.
    if (!MakeFolders(CompanyConfigFolder(company), 0755)) return false;
    std::string path = SettingsPath(company, app);
    // Something else in the file's place is left alone, not replaced by a file.
    if (KindOfPath(path) == PathKind::Other) return false;
    std::vector<std::string> lines = ReadLines(path);
    int start = 0, end = 0;
    int at = FindEntry(lines, section, entry, start, end);
    std::string line = entry + "=" + std::to_string(value);
    if (at >= 0) {
        lines[static_cast<std::size_t>(at)] = line;
    } else if (start >= 0) {
        // FindEntry has set end whenever start is not -1, so this position is valid.
        lines.insert(lines.begin() + end, line);
    } else {
        lines.push_back("[" + section + "]");
        lines.push_back(line);
    }
    std::string text;
    for (const std::string& kept : lines) text += kept + '\n';
    return ReplaceFileText(path, text);
}

}  // namespace platform
