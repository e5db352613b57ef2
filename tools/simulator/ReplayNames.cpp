/*
 * Names a recorded write by splitting it into stream items and describing the first command or
 * frame. The page is shared between calls through a reference: a header sets it and the data and
 * sum after it use it, so writes have to be named in recorded order, starting with a negative
 * page.
 */
#include "BaseStream.h"
#include "Protocol.h"
#include "ReplayScript.h"

#include <algorithm>

namespace sim {

namespace {

std::string PagePart(int page, const char* part) {
    return "page " + std::to_string(page) + " (its " + part + ")";
}

std::string NameFrame(const Bytes& payload, int& page) {
    const bool endMarker = payload.size() == kHeaderSize && std::all_of(payload.begin(), payload.end(), [](std::uint8_t b) {
                               return b == 0xFF;
                           });
    // Tested before the header, which has the same size and would read four 0xFF bytes as an
    // offset.
    if (endMarker) return "the end marker";
    if (payload.size() == kHeaderSize) {
        std::uint32_t offset = 0;
        // Highest byte first: 00 00 02 00 is offset 512, page 2.
        for (const std::uint8_t byte : payload) offset = offset << 8 | byte;
        page = static_cast<int>(offset / kPageSize);
        return PagePart(page, "header");
    }
    if (page < 0 && payload == Bytes{kPollByte}) return "a poll";
    if (payload == ToBytes(kVersionRequest)) return "the version request";
    if (page < 0) return "a frame";
    // Once a header has come, a lone byte is a sum, even 0xC0.
    return PagePart(page, payload.size() == 1 ? "sum" : "data");
}

}  // namespace

// Named by the first command or frame in the write; the page is that of the last header.
std::string NameWrite(const Bytes& bytes, int& page) {
    BaseStreamSplitter splitter;
    std::vector<StreamItem> items;
    for (const std::uint8_t byte : bytes) splitter.Feed(byte, 0, 0, items);
    splitter.EndOfRead(items);
    splitter.Flush(items);
    for (const StreamItem& item : items) {
        if (item.kind == ItemKind::Command && item.name == "<W") return "\"<W\"";
        if (item.kind == ItemKind::Command) return "a preparation command (" + item.name + ")";
        if (item.kind == ItemKind::Frame) return NameFrame(item.payload, page);
    }
    return "bytes that are no Base command or frame";
}

}  // namespace sim
