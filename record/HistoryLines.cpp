/*
 * Reads a range of a history file line by line through a buffer, and splits and classifies the
 * lines. Next hands out text from the buffer and calls Fill when no line break is left in it,
 * while the file offset advances with each byte consumed. A line's text then goes through
 * SplitHistoryRow, whose fields the header, row and identity functions work on.
 */
#include "record/HistoryLines.h"

#include <algorithm>

#include "record/RunRecord.h"

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}  // namespace

HistoryLineReader::HistoryLineReader(platform::File& file, std::int64_t from, std::int64_t end)
    : m_file(file), m_offset(from), m_readTo(from), m_end(end) {}

bool HistoryLineReader::Fill() {
    // Only the unread start of a line stays, so the buffer does not grow with the file.
    m_buffer.erase(0, m_used);
    m_used = 0;
    // Never reads past the end given: with 10 bytes left, 10 are asked for and not a whole chunk.
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(kChunk, m_end - m_readTo));
    const std::size_t kept = m_buffer.size();
    m_buffer.resize(kept + count);
    if (!m_file.Seek(m_readTo) || m_file.Read(m_buffer.data() + kept, count) != static_cast<std::int64_t>(count))
        return false;
    m_readTo += static_cast<std::int64_t>(count);
    return true;
}

HistoryLineReader::Got HistoryLineReader::Next(std::string& line) {
    bool tooLong = false;
    for (;;) {
        const std::size_t lineBreak = m_buffer.find('\n', m_used);
        if (lineBreak != std::string::npos) {
            line.assign(m_buffer, m_used, lineBreak - m_used);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Counts the line break and a dropped carriage return too: "ab\r\n" gives "ab" and
            // moves the offset by 4.
            m_offset += static_cast<std::int64_t>(lineBreak + 1 - m_used);
            m_used = lineBreak + 1;
            return tooLong || line.size() > kLongestHistoryLine ? Got::TooLong : Got::Line;
        }
        // Dropping the text keeps memory bounded; tooLong remembers it until the line break or the
        // end turns up.
        if (m_buffer.size() - m_used > kLongestHistoryLine) {  // the rest of it is of no interest
            m_offset += static_cast<std::int64_t>(m_buffer.size() - m_used);
            m_used = m_buffer.size();
            tooLong = true;
        }
        if (m_readTo >= m_end) {
            // An unfinished line keeps a trailing carriage return, as its line feed may just not
            // have been written.
            line.assign(m_buffer, m_used);
            m_offset += static_cast<std::int64_t>(m_buffer.size() - m_used);
            m_used = m_buffer.size();
            if (tooLong) return Got::TooLong;
            return line.empty() ? Got::End : Got::Unfinished;
        }
        if (!Fill()) return Got::Failed;
    }
}

bool SplitHistoryRow(const std::string& line, std::vector<std::string>& fields) {
    fields.assign(1, std::string());
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // The cast lets UTF-8 bytes from 0x80 up pass where char is signed.
        if (static_cast<unsigned char>(c) < 0x20) return false;
        // Inside quotes a comma is text and a doubled quote is one quote: a,"b,""c""", gives the
        // three fields a, then b,"c" and an empty one.
        if (quoted) {
            if (c != '"') fields.back() += c;
            else if (i + 1 < line.size() && line[i + 1] == '"') fields.back() += line[++i];
            else quoted = false;
        } else if (c == ',') {
            fields.emplace_back();
            wasQuoted = false;
        } else if (c == '"') {
            if (wasQuoted || !fields.back().empty()) return false;
            quoted = wasQuoted = true;
        } else {
            // After a closing quote only a comma or the line's end may follow.
            if (wasQuoted) return false;
            fields.back() += c;
        }
    }
    return !quoted;
}

bool IsHistoryRow(const std::vector<std::string>& fields) {
    return fields.size() >= kFirstHistoryColumns && fields.size() <= HistoryColumns().size();
}

bool IsHistoryHeader(const std::vector<std::string>& fields) {
    const std::vector<std::string> columns = HistoryColumns();
    // The row check comes first, as it keeps the comparison from running past the columns; an
    // older header matches as their beginning.
    return IsHistoryRow(fields) && std::equal(fields.begin(), fields.end(), columns.begin());
}

std::string RunIdentity(const std::string& line, const std::vector<std::string>& fields) {
    const std::vector<std::string> columns = HistoryColumns();
    const auto run = static_cast<std::size_t>(std::find(columns.begin(), columns.end(), "run") - columns.begin());
    // The differing prefixes keep the two kinds of identity apart and make the result never empty,
    // so an empty string can stand for no run.
    if (run < fields.size() && !fields[run].empty()) return "run " + fields[run];
    return "line " + line;
}
