/*
 * Turns the text of a recorded trace into a Trace, all or nothing. ParseTrace cuts the text into
 * lines; the first must be the start event and sets the time base, and each later one goes through
 * ParseLine and then CheckTime. The helpers work on views into the caller's text and describe a
 * fault in an error string. ParseTrace takes a non-empty string as the sign to stop and puts the
 * line number in front of it.
 */
#include "TraceFile.h"

#include <charconv>
#include <cstdio>

namespace sim {

namespace {

// Counted before escaping, so 40 control characters still show as 160 characters.
constexpr std::size_t kShownText = 40;

struct Fields {
    std::string_view time, direction, kind, data, note;
    // Tells a line with an empty note from one with no note: a read needs a count only when it has
    // a note.
    bool hasNote = false;
};

// Takes exactly one blank with the word, so two blanks in a row give an empty word next time,
// which ParseHex and ParseNumber refuse. Without a blank the whole rest is the word.
std::string_view Word(std::string_view& rest) {
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return word;
}

Fields Split(std::string_view line) {
    Fields fields;
    // The note goes first, so that its blanks never reach the data. "1500 DEV->PC read 3c 24 # and
    // 983 bytes more" gives the data "3c 24" and the note "and 983 bytes more"; a second " #"
    // would stay in the note.
    const std::size_t hash = line.find(" #");
    if (hash != std::string_view::npos) {
        fields.hasNote = true;
        fields.note = line.substr(hash + 2);
        if (!fields.note.empty() && fields.note.front() == ' ') fields.note.remove_prefix(1);
        line = line.substr(0, hash);
    }
    fields.time = Word(line);
    fields.direction = Word(line);
    fields.kind = Word(line);
    fields.data = line;
    return fields;
}

std::string Shown(std::string_view text) {
    if (text.size() <= kShownText) return "'" + Escaped(text) + "'";
    return "'" + Escaped(text.substr(0, kShownText)) + "...'";
}

bool ParseNumber(std::string_view text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    const auto [stop, code] = std::from_chars(text.data(), end, out);
    // Reaching the end refuses "12x", and the code refuses a number too large for 64 bits. out may
    // have changed even on false: "12x" leaves 12 in it.
    return !text.empty() && code == std::errc() && stop == end;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// " 3c 24": two hex digits a byte, one blank between bytes.
bool ParseHex(std::string_view text, Bytes& out, std::string& error) {
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::string_view word = Word(rest);
        if (word.size() != 2 || HexDigit(word[0]) < 0 || HexDigit(word[1]) < 0) {
            error = Shown(word) + " is not a byte in hex";
            return false;
        }
        // "3c" gives 3 * 16 + 12 = 60.
        out.push_back(static_cast<std::uint8_t>(HexDigit(word[0]) * 16 + HexDigit(word[1])));
    }
    // Bytes are appended, so this finds missing data only if out came in empty; ParseTrace makes a
    // new event for every line.
    if (!out.empty()) return true;
    error = "it has no bytes";
    return false;
}

// The number that a note begins with: "3 bytes discarded", "and 983 bytes more, not kept".
bool NoteCount(std::string_view note, std::string_view before, std::uint64_t& out, std::string& error) {
    // The leading text is optional, and what follows the number is not checked: "and 983 bytes
    // more" and "983" both give 983.
    std::string_view rest = note.substr(note.starts_with(before) ? before.size() : 0);
    const std::string_view number = Word(rest);
    if (ParseNumber(number, out) && out <= kLargestTraceCount) return true;
    error = "the note " + Shown(note) + " does not give a count of bytes up to " + std::to_string(kLargestTraceCount);
    return false;
}

bool TakeBytes(const Fields& fields, TraceKind kind, TraceEvent& event, std::string& error) {
    event.kind = kind;
    if (!ParseHex(fields.data, event.bytes, error)) return false;
    // A read without a note keeps the count the event came with. A note on a write is ignored.
    if (kind == TraceKind::Read && fields.hasNote) return NoteCount(fields.note, "and ", event.count, error);
    return true;
}

// One line to an event; false with what is wrong. An event it does not know sets known false.
bool ParseLine(std::string_view line, TraceEvent& event, bool& known, std::string& error) {
    const Fields fields = Split(line);
    known = true;
    if (!ParseNumber(fields.time, event.us)) {
        error = "the time " + Shown(fields.time) + " is not a number of microseconds";
        return false;
    }
    if (fields.direction == "PC->DEV" && fields.kind == "write") return TakeBytes(fields, TraceKind::Write, event, error);
    if (fields.direction == "DEV->PC" && fields.kind == "read") return TakeBytes(fields, TraceKind::Read, event, error);
    if (fields.direction == "PC" && fields.kind == "purge-input") {
        event.kind = TraceKind::Purge;
        return NoteCount(fields.note, "", event.count, error);
    }
    if (fields.direction == "PC" && fields.kind == "write-failed") {
        event.kind = TraceKind::WriteFailed;
        return true;
    }
    // Reached by lost, outcome and every unknown event. An unknown one is marked Outcome as well,
    // so the kind means something only when known is true.
    event.kind = fields.direction == "PC" && fields.kind == "lost" ? TraceKind::Lost : TraceKind::Outcome;
    event.outcome = fields.note;
    known = fields.direction == "PC" && (fields.kind == "lost" || fields.kind == "outcome");
    // A line without both words is an error, whereas an unknown pair of words is merely skipped by
    // ParseTrace.
    if (fields.direction.empty() || fields.kind.empty()) {
        error = "it has no direction and kind after the time";
        return false;
    }
    return true;
}

// The first line names the trace: "<time> PC start # <wall clock> <program>".
bool CheckStart(std::string_view line, Trace& trace, std::string& error) {
    const Fields fields = Split(line);
    // startUs may be set even when the line is refused; ParseTrace then clears the whole trace.
    if (!ParseNumber(fields.time, trace.startUs) || fields.direction != "PC" || fields.kind != "start") {
        error = "not a trace of ZELT_Update: it begins with " + Shown(line) + ", not with a start event";
        return false;
    }
    return true;
}

std::string_view CutLine(std::string_view& rest, bool& ended) {
    const std::size_t end = rest.find('\n');
    // Only a newline ends a line: "a\r\nb" gives "a" as ended, then "b" as not ended.
    ended = end != std::string_view::npos;
    std::string_view line = rest.substr(0, end);
    rest = ended ? rest.substr(end + 1) : std::string_view();
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool CheckLine(std::string_view line, bool ended, std::string& error) {
    // The result is read from error, which must therefore be empty on entry. Length is tested
    // first, so a line both too long and cut off is reported as too long.
    if (line.size() > kLongestTraceLine)
        error = "it is longer than " + std::to_string(kLongestTraceLine) + " characters";
    else if (!ended)
        error = "it is cut off: the trace ends in the middle of it";
    return error.empty();
}

// A time is never before the line above it, and never further from the start than a replay
// can wait.
std::string CheckTime(std::uint64_t us, std::uint64_t previousUs, std::uint64_t startUs) {
    // Equal times pass.
    if (us < previousUs)
        return "its time " + std::to_string(us) + " us is before the time of the line above it (" +
               std::to_string(previousUs) + " us)";
    // The subtraction cannot wrap: previousUs begins as startUs and never falls, so us is at least
    // startUs once the test above has passed.
    if (us - startUs > kLongestTraceSpanUs)
        return "its time " + std::to_string(us) + " us is more than " + std::to_string(kLongestTraceDays) +
               " days after the trace's start (" + std::to_string(startUs) + " us)";
    return {};
}

}  // namespace

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // A plain char may be negative, and would then fail the range test and print with more
        // than two digits.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5c, so a literal "\x41" in the text cannot be taken
        // for an escaped byte.
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            out += c;
            continue;
        }
        // Room for the backslash, the x, two digits and the closing null.
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", byte);
        out += hex;
    }
    return out;
}

bool ParseTrace(std::string_view text, Trace& trace, std::string& error) {
    trace = Trace{};
    // Without this test the loop would not run and an empty text would pass as a trace.
    if (text.empty()) {
        error = "the trace is empty";
        return false;
    }
    std::string_view rest = text;
    std::uint64_t previousUs = 0;
    for (std::size_t number = 1; !rest.empty(); ++number) {
        bool ended = false;
        const std::string_view line = CutLine(rest, ended);
        std::string problem;
        TraceEvent event;
        bool known = false;
        // CheckLine comes first for the start line too. The return value of CheckStart is not
        // needed, since problem carries the result.
        if (!CheckLine(line, ended, problem) || number == 1) {
            if (problem.empty()) CheckStart(line, trace, problem);
        } else if (ParseLine(line, event, known, problem)) {
            problem = CheckTime(event.us, previousUs, trace.startUs);
        }
        if (!problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            // The caller never sees the events read before the faulty line.
            trace = Trace{};
            return false;
        }
        // Unknown events count here as well, so their times must also be in order although they
        // are not kept.
        previousUs = number == 1 ? trace.startUs : event.us;
        event.line = number;
        if (known) trace.events.push_back(std::move(event));
    }
    return true;
}

}  // namespace sim
