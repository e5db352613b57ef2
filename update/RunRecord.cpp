/*
 * Builds the text of a run's record: the history's rows and the name of its trace. Header and line
 * both pass through JoinRow and match by position alone, so a new column goes into both at the
 * same place.
 */
#include "update/RunRecord.h"

#include <cstdio>
#include <vector>

namespace {

// A quote inside a quoted field is doubled: a,"b" becomes "a,""b""".
std::string Quoted(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + '"';
}

std::string JoinRow(const std::vector<std::string>& fields) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) row += ',';
        row += Quoted(fields[i]);
    }
    return row + "\r\n";
}

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

}  // namespace

// The record writer strips a pending file's header by comparing it with this exact text.
std::string HistoryHeader() {
    return JoinRow({"start", "duration_s", "program_version", "port", "device", "firmware_file", "firmware_size",
                    "firmware_sha256", "firmware_version", "boot_loader_reply", "pages_sent", "pages_total",
                    "pages_resent", "outcome", "message", "trace"});
}

std::string HistoryLine(const RunRecord& r) {
    // An unread size (-1) leaves the column empty, so it differs from a file of 0 bytes.
    const std::string size = r.firmwareSize < 0 ? "" : std::to_string(r.firmwareSize);
    return JoinRow({r.startTime, Seconds(r.durationSeconds), r.version, "COM" + std::to_string(r.port),
                    r.devicePath, r.firmwareName, size, r.firmwareSha256, r.firmwareVersion,
                    PrintableBytes(r.bootLoaderReply), std::to_string(r.pagesSent), std::to_string(r.pageCount),
                    std::to_string(r.pagesResent), r.outcome, r.message, r.traceName});
}

std::string PrintableBytes(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        // Where char is signed, 0xD0 would otherwise be negative and print as ffffffd0 instead of
        // d0.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += c;
            continue;
        }
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02x", byte);
        out += escape;
    }
    return out;
}

// The writer cuts the six characters of ".trace" to insert _2 for a second run.
std::string TraceFileName(const RunRecord& record) { return record.startStamp + "_" + record.outcome + ".trace"; }
