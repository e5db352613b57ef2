#pragma once

#include "Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

// The simulator's end of the serial line: the master side of a pseudo-terminal that it made,
// or a device that it was given.
class Line {
public:
    enum class ReadOutcome { Data, Nothing, HungUp };

    Line() = default;
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    ~Line();

    bool OpenPseudoTerminal(std::string& error);
    bool OpenDevice(const std::string& path, std::string& error);
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // The path the PC side opens: the pseudo-terminal's slave, or the device.
    const std::string& Path() const { return m_path; }

    ReadOutcome Read(Bytes& out);
    bool Write(const std::uint8_t* data, std::size_t size);
    // True while nobody holds the other end open (a pseudo-terminal after its last close).
    bool PeerAbsent() const;

private:
    int m_fd = -1;
    std::string m_path;
};

}  // namespace sim
