#pragma once
// Reads a text file line by line: a line feed ends a line, a carriage return right before it
// is dropped, the last line needs no line feed. Nothing is trimmed and lines have no length limit.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/File.h"

class CTextLineReader {
public:
    enum class Result { Line, End, Error };

    explicit CTextLineReader(platform::File& file) : m_file(file) {}

    Result ReadLine(std::string& line);

private:
    bool Fill();

    platform::File& m_file;
    std::vector<char> m_buffer = std::vector<char>(512);
    std::size_t m_next = 0;
    std::size_t m_end = 0;
    bool m_error = false;
};
