/*
 * Turns a run's record into text: the history's CSV header and row, and the name of its trace
 * file. HistoryLine sends the record's text columns through TextField or ReplyField, which deal
 * with formulas and control bytes, and JoinRow quotes the results last. Columns are matched by
 * position alone, so HistoryColumns and HistoryLine must keep the same order.
 */
#include "record/RunRecord.h"

#include <cstdio>
#include <vector>

#include "platform/TextEscape.h"

namespace {

// A field without comma, quote or line break comes back unchanged; any other is wrapped in quotes
// with its inner quotes doubled, so a"b becomes "a""b".
std::string Quoted(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

// An empty field still gets its comma, so later columns keep their places: a, nothing, b gives
// a,,b.
std::string JoinRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        row += Quoted(fields[i]);
    }
    return row + "\r\n";
}

// A spreadsheet takes a cell that begins with one of these for a formula, and runs it.
bool LooksLikeFormula(const std::string& field) {
    return !field.empty() && std::string("=+-@\t\r").find(field[0]) != std::string::npos;
}

// Every text column: read by spreadsheets and by `tail` in a terminal, so neither a formula nor
// a control byte gets through; valid UTF-8 (a file name in another script) stays readable.
std::string TextField(const std::string& text) {
    // The test looks at the text before escaping; =1+1 becomes '=1+1, which a spreadsheet shows as
    // text.
    std::string field = LooksLikeFormula(text) ? "'" : "";
    field += platform::EscapeText(text, platform::EscapeRules{false, true});
    return field;
}

// The boot loader's reply keeps its own form, every byte but printable ASCII escaped.
std::string ReplyField(const std::string& reply) {
    std::string field = LooksLikeFormula(reply) ? "'" : "";
    field += PrintableBytes(reply);
    return field;
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

}  // namespace

// New columns go at the end: the first kFirstHistoryColumns names, up to "trace", are the whole
// header of older histories.
std::vector<std::string> HistoryColumns() {
    return {"start", "duration_s", "program_version", "port", "device", "firmware_file", "firmware_size",
            "firmware_sha256", "firmware_version", "boot_loader_reply", "pages_sent", "pages_total",
            "pages_resent", "outcome", "message", "trace",
            "run", "firmware_check"};
}

std::string HistoryHeader() { return JoinRow(HistoryColumns()); }

std::string HistoryLine(const RunRecord& r) {
    // A size of -1 leaves the cell empty, so firmware that was not read differs from an empty
    // file, which gives 0.
    const std::string size = r.firmwareSize < 0 ? "" : std::to_string(r.firmwareSize);
    return JoinRow({TextField(r.startTime), Seconds(r.durationSeconds), TextField(r.version),
                    "COM" + std::to_string(r.port), TextField(r.devicePath), TextField(r.firmwareName), size,
                    TextField(r.firmwareSha256), TextField(r.firmwareVersion), ReplyField(r.bootLoaderReply),
                    std::to_string(r.pagesSent), std::to_string(r.pageCount), std::to_string(r.pagesResent),
                    TextField(r.outcome), TextField(r.message), TextField(r.traceName),
                    TextField(r.runId), TextField(r.firmwareCheck)});
}

std::string PrintableBytes(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and print as ffffff80
        // instead of 80.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
            continue;
        }
        // Four characters and the terminating zero: a carriage return becomes \x0d.
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        out += escape;
    }
    return out;
}

// The outcome has to keep to the characters that IsTraceFileName accepts, or the trace is not
// recognised as one of the record's own.
std::string TraceFileName(const RunRecord& record) { return record.startStamp + "_" + record.outcome + std::string(kTraceSuffix); }

// <YYYY-MM-DD_HH-MM-SS>_<outcome word>[_<n>].trace, and nothing else.
bool IsTraceFileName(const std::string& name) {
    static const std::string kStampShape = "dddd-dd-dd_dd-dd-dd_";
    const std::string suffix(kTraceSuffix);
    // Requires at least one character between stamp and suffix, so front() and back() below never
    // meet an empty word.
    if (name.size() <= kStampShape.size() + suffix.size() || !name.ends_with(suffix)) return false;
    for (std::size_t i = 0; i < kStampShape.size(); ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        // A 'd' in the shape stands for a digit, and other characters for themselves; only the
        // form is tested, so a month of 99 passes.
        if (kStampShape[i] == 'd' ? !digit : name[i] != kStampShape[i]) return false;
    }
    const std::string word = name.substr(kStampShape.size(), name.size() - kStampShape.size() - suffix.size());
    // Underscores inside the word are allowed, which lets the _<n> ending through: done_2 passes,
    // done_ does not.
    return word.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_") == std::string::npos &&
           word.front() != '_' && word.back() != '_';
}
