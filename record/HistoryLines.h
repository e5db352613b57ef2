#pragma once
// A history file read a line at a time, however large it is, and what one of its lines holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"

// Longer than any line the program writes: a longer one is no history line.
constexpr std::size_t kLongestHistoryLine = 256 * 1024;

class HistoryLineReader {
public:
    enum class Got { Line, TooLong, Unfinished, End, Failed };

    // Reads file's bytes from `from` up to `end`; nothing else moves the file's position meanwhile.
    HistoryLineReader(platform::File& file, std::int64_t from, std::int64_t end);
    // The next line without its line break. TooLong skips the whole line; Unfinished is a last
    // line without a break.
    Got Next(std::string& line);
    // Where the next line starts.
    std::int64_t Offset() const { return m_offset; }

private:
    bool Fill();

    platform::File& m_file;
    std::int64_t m_offset;  // in the file, of m_buffer[m_used]
    std::int64_t m_readTo;  // in the file, of m_buffer's end
    std::int64_t m_end;
    std::string m_buffer;
    std::size_t m_used = 0;
};

// The fields of a line as the program writes them (RFC 4180); false for anything else, a raw
// control byte included.
bool SplitHistoryRow(const std::string& line, std::vector<std::string>& fields);
// The header of this program's history, or of an older one with fewer columns.
bool IsHistoryHeader(const std::vector<std::string>& fields);
bool IsHistoryRow(const std::vector<std::string>& fields);
// What tells one run's line from every other: its run column, or for a line written before
// there was one, the line itself.
std::string RunIdentity(const std::string& line, const std::vector<std::string>& fields);
