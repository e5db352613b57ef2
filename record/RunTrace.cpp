#include "record/RunTrace.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/TextEscape.h"
#include "record/TracingSeam.h"

namespace {

constexpr std::size_t kPieceSize = 64 * 1024;
// Noise on a line read while armed would otherwise grow the trace by every byte for as long as
// the run waits; a long run of reads keeps its first reads, the count of the middle and its last
// read, which holds the byte that ended the wait (the ready byte, a reply's CR).
constexpr int kReadRunKept = 16;

std::uint64_t NowUs() { return platform::CurrentClock().MonotonicNs() / 1000; }

void AppendHex(const std::uint8_t* bytes, std::size_t count, std::string& out) {
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < count; ++i) {
        out += ' ';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0F];
    }
}

// A note is the rest of its line: line breaks of message texts are written as \n and \r, and
// every other control byte as the terminal shows it, so that printing a trace steers nothing.
void AppendNote(const std::string& note, std::string& out) {
    out += " #";
    if (!note.empty()) out += ' ';
    std::string flat;
    for (char c : note) {
        if (c == '\n') flat += "\\n";
        else if (c == '\r') flat += "\\r";
        else flat += c;
    }
    out += platform::EscapeText(flat);
}

}  // namespace

void RunTrace::Start(const std::string& wallClock, const std::string& program) {
    Clear();
    m_active = TracingOn();
    Event("start", wallClock + " " + program);
}

void RunTrace::Clear() {
    m_readRun = 0;
    m_entries = {};
    m_bytes = {};
    m_notes = {};
}

void RunTrace::Bytes(Kind kind, const std::uint8_t* bytes, std::size_t count) {
    if (!m_active || count == 0) return;
    m_readRun = kind == Kind::Read ? m_readRun + 1 : 0;
    if (m_readRun > kReadRunKept + 1) FoldLastRead();
    m_entries.push_back({NowUs(), kind, nullptr, static_cast<std::uint32_t>(m_bytes.size()),
                         static_cast<std::uint32_t>(count), 0});
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
}

// The read that was the run's last so far is counted into the last kept read before it.
void RunTrace::FoldLastRead() {
    const Entry last = m_entries.back();
    m_entries.pop_back();
    m_bytes.resize(last.offset);
    m_entries.back().folded += last.count;
}

void RunTrace::Event(const char* kind, const std::string& note) {
    if (!m_active) return;
    std::uint32_t noteIndex = 0;
    if (!note.empty()) {
        m_notes.push_back(note);
        noteIndex = static_cast<std::uint32_t>(m_notes.size());
    }
    m_readRun = 0;
    m_entries.push_back({NowUs(), Kind::Event, kind, 0, 0, noteIndex});
}

void RunTrace::AppendLine(const Entry& entry, std::string& out) const {
    out += std::to_string(entry.us);
    if (entry.kind == Kind::Event) {
        out += " PC ";
        out += entry.name;
        if (entry.note != 0) AppendNote(m_notes[entry.note - 1], out);
    } else {
        out += entry.kind == Kind::Write ? " PC->DEV write" : " DEV->PC read";
        AppendHex(m_bytes.data() + entry.offset, entry.count, out);
        if (entry.folded != 0) AppendNote("and " + std::to_string(entry.folded) + " bytes more, not kept", out);
    }
    out += '\n';
}

bool RunTrace::WriteTo(const std::string& path) const {
    platform::File file;
    return file.Open(path, platform::File::Mode::CreateReadWrite) && WriteTo(file);
}

bool RunTrace::WriteTo(platform::File& file) const {
    std::string piece;
    piece.reserve(kPieceSize + 1024);
    for (const Entry& entry : m_entries) {
        AppendLine(entry, piece);
        if (piece.size() < kPieceSize) continue;
        if (!file.Write(piece.data(), piece.size())) return false;
        piece.clear();
    }
    return file.Write(piece.data(), piece.size());
}
