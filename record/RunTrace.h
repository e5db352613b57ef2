#pragma once
// The traffic of one run, kept in memory while it runs and written out once it has ended,
// one event a line as the simulator's log has it:
//   <microseconds> <direction> <kind> [hex bytes] [# note]
// Bytes to the device are PC->DEV, bytes from it DEV->PC, the program's own events PC.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class File;
}

class RunTrace {
public:
    enum class Kind : std::uint8_t { Write, Read, Event };

    // Empties the trace and starts it with the wall-clock time of the run's start.
    void Start(const std::string& wallClock, const std::string& program);
    // Ends the run's recording; events after it are ignored.
    void Stop() { m_active = false; }
    bool IsActive() const { return m_active; }

    void Bytes(Kind kind, const std::uint8_t* bytes, std::size_t count);
    void Event(const char* kind, const std::string& note = std::string());

    // Writes the trace to path in pieces; false when it could not be written whole.
    bool WriteTo(const std::string& path) const;
    bool WriteTo(platform::File& file) const;
    void Clear();

private:
    struct Entry {
        std::uint64_t us;
        Kind kind;
        const char* name;  // a fixed word for Event
        std::uint32_t offset;
        std::uint32_t count;
        std::uint32_t note;  // index in m_notes + 1; 0 for none
        std::uint32_t folded = 0;  // Read only: bytes of the reads that followed, not kept
                                   // (the run's last read is kept after them)
    };
    void FoldLastRead();
    void AppendLine(const Entry& entry, std::string& out) const;

    bool m_active = false;
    int m_readRun = 0;  // reads in a row since the last write or event
    std::vector<Entry> m_entries;
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::string> m_notes;
};
