/*
 * Splits a file into lines through a fixed buffer. ReadLine consumes the bytes from m_next up to
 * m_end and calls Fill when none remain; what is left over serves the next call.
 */
#include "firmware/TextLineReader.h"

#include <algorithm>
#include <cstdint>

// Loads the next piece of the file; false at its end or on an input error.
bool CTextLineReader::Fill() {
    std::int64_t got = m_file.Read(m_buffer.data(), m_buffer.size());
    if (got < 0) m_error = true;
    m_next = 0;
    m_end = got > 0 ? static_cast<std::size_t>(got) : 0;
    return m_end > 0;
}

CTextLineReader::Result CTextLineReader::ReadLine(std::string& line) {
    line.clear();
    bool anything = false;
    for (;;) {
        if (m_next == m_end && !Fill()) break;
        anything = true;
        auto begin = m_buffer.begin() + static_cast<std::ptrdiff_t>(m_next);
        auto stop = m_buffer.begin() + static_cast<std::ptrdiff_t>(m_end);
        auto feed = std::find(begin, stop, '\n');
        line.append(begin, feed);
        m_next = static_cast<std::size_t>(feed - m_buffer.begin());
        // No line feed in this piece: the text is kept and the line goes on in the next one.
        if (feed == stop) continue;
        ++m_next;
        // Tested on the joined line, so a pair split between two pieces is still recognized.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return Result::Line;
    }
    if (m_error) return Result::Error;
    return anything ? Result::Line : Result::End;
}
