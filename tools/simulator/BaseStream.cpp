/*
 * Turns the bytes the PC sends into commands, frames, malformed frames and stray bytes. Feed adds
 * a byte to m_pending, and Resolve has Examine judge that buffer until it is empty or needs more
 * bytes. Bytes that fit nothing move to m_stray, which goes out ahead of the next item so that the
 * output keeps the order of arrival. The caller ends each read with EndOfRead and calls Flush once
 * the line goes quiet.
 */
#include "BaseStream.h"

#include "Protocol.h"

#include <algorithm>
#include <string_view>

namespace sim {

namespace {

struct RawCommand {
    std::string_view name;
    std::string_view bytes;
};

// The commands meant for the Base itself, sent as plain text.
constexpr RawCommand kCommands[] = {
    {"ESC$:U9", "\x1b$:U9"}, {"<<$:U9", "<<$:U9"}, {"<CR", "<\r"}, {"<<RS<#C14", "<<RS<#C14"}, {"<W", "<W"},
};

bool IsStartByte(std::uint8_t byte) {
    return byte == '<' || byte == 0x1B;
}

bool StartsWith(const Bytes& bytes, std::string_view text) {
    return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

// True when the bytes so far could still grow into the text.
bool IsPrefixOf(const Bytes& bytes, std::string_view text) {
    // Strictly shorter only: a full match is StartsWith's case and must not ask for more bytes.
    return bytes.size() < text.size() && std::equal(bytes.begin(), bytes.end(), text.begin());
}

// Needs the digits to have passed CountDigitFits, since nothing is checked here; "016" gives 16.
std::size_t CountField(const Bytes& bytes) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < kCountDigits; ++i)
        count = count * 10 + (bytes[4 + i] - '0');
    return count;
}

}  // namespace

void BaseStreamSplitter::Feed(std::uint8_t byte, std::uint64_t readNs, std::uint64_t arrivalNs,
                              std::vector<StreamItem>& out) {
    m_readNs = readNs;
    m_arrivalNs = arrivalNs;
    // Once something is pending, even a byte that starts nothing may belong to it, so only an
    // empty buffer sends bytes straight to the strays.
    if (m_pending.empty() && !IsStartByte(byte)) {
        m_stray.push_back(byte);
        return;
    }
    m_pending.push_back(byte);
    Resolve(out);
}

void BaseStreamSplitter::Resolve(std::vector<StreamItem>& out) {
    // One byte can settle several items, because what is left after a cut may hold a new start.
    // Unless kFrameStart begins with "<<W", those three bytes give up the first '<' as stray and
    // then complete the command "<W".
    while (!m_pending.empty()) {
        const Check check = Examine();
        if (check.verdict == Verdict::NeedMore) return;
        if (check.verdict == Verdict::NoMatch) {
            m_stray.push_back(m_pending.front());
            m_pending.erase(m_pending.begin());
        } else {
            Emit(check, out);
        }
        // Keeps the rule that m_pending is either empty or begins with a start byte.
        SkipToStart();
    }
}

// Bytes that cannot begin a command or a frame join the stray bytes.
void BaseStreamSplitter::SkipToStart() {
    auto start = std::find_if(m_pending.begin(), m_pending.end(), IsStartByte);
    m_stray.insert(m_stray.end(), m_pending.begin(), start);
    m_pending.erase(m_pending.begin(), start);
}

BaseStreamSplitter::Check BaseStreamSplitter::Examine() const {
    bool couldGrow = false;
    for (const RawCommand& command : kCommands) {
        // The first match wins at once, so no command may be the beginning of another, or the
        // longer one would never be seen.
        if (StartsWith(m_pending, command.bytes))
            return {Verdict::Complete, ItemKind::Command, command.bytes.size(), std::string(command.name)};
        couldGrow = couldGrow || IsPrefixOf(m_pending, command.bytes);
    }
    if (StartsWith(m_pending, kFrameStart)) return ExamineFrame();
    couldGrow = couldGrow || IsPrefixOf(m_pending, kFrameStart);
    return {couldGrow ? Verdict::NeedMore : Verdict::NoMatch, ItemKind::Stray, 0, {}};
}

BaseStreamSplitter::Check BaseStreamSplitter::ExamineFrame() const {
    std::string reason;
    for (std::size_t i = kFrameStart.size(); i < m_pending.size(); ++i) {
        if (FrameByteFits(i, reason)) continue;
        // A start byte that does not fit is left out of the broken frame, as it may begin the next
        // item. A misfit at index 5 gives length 5 for '<' but 6 for 'x'.
        const std::size_t length = IsStartByte(m_pending[i]) ? i : i + 1;
        return {Verdict::Broken, ItemKind::Malformed, length, reason};
    }
    // A default Check means NeedMore.
    if (m_pending.size() < kFrameHeadSize) return {};
    // The count covers everything behind the head, filler included.
    const std::size_t length = kFrameHeadSize + CountField(m_pending);
    if (m_pending.size() < length) return {};
    return {Verdict::Complete, ItemKind::Frame, length, {}};
}

// The reason is filled in before the test, so it means something only when the result is false.
// Bytes must be checked in order, as the length byte relies on a valid count.
bool BaseStreamSplitter::FrameByteFits(std::size_t i, std::string& reason) const {
    const std::uint8_t byte = m_pending[i];
    const std::size_t lengthIndex = kPayloadOffset - 1;
    if (i < kFrameHeadSize) return CountDigitFits(i, reason);
    if (i < lengthIndex) {
        reason = "fixed byte " + std::to_string(i - kFrameHeadSize) + " wrong";
        return byte == kFrameFixed[i - kFrameHeadSize];
    }
    if (i > lengthIndex) return true;
    reason = "payload length byte does not match the count";
    return byte == CountField(m_pending) - kFrameCountBias;
}

// The three count digits; the last one also checks that the count is one a frame can have.
bool BaseStreamSplitter::CountDigitFits(std::size_t i, std::string& reason) const {
    const std::uint8_t byte = m_pending[i];
    reason = "count digit expected at byte " + std::to_string(i);
    if (byte < '0' || byte > '9') return false;
    if (i + 1 < kFrameHeadSize) return true;
    reason = "count out of range 016..101";
    const std::size_t count = CountField(m_pending);
    // The lower bound also keeps the subtraction in FrameByteFits from wrapping below zero.
    return count >= kFrameCountBias + 1 && count <= kFrameCountBias + kMaxPayload;
}

void BaseStreamSplitter::Emit(const Check& check, std::vector<StreamItem>& out) {
    EmitStray(out);
    StreamItem item;
    item.kind = check.kind;
    item.name = check.name;
    item.bytes.assign(m_pending.begin(), m_pending.begin() + static_cast<long>(check.length));
    if (check.kind == ItemKind::Frame)
        item.payload.assign(item.bytes.begin() + kPayloadOffset, item.bytes.end() - kFillerSize);
    item.readNs = m_readNs;
    item.arrivalNs = m_arrivalNs;
    // Only the item's own bytes go; Resolve carries on with the rest.
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<long>(check.length));
    out.push_back(std::move(item));
}

void BaseStreamSplitter::EmitStray(std::vector<StreamItem>& out) {
    if (m_stray.empty()) return;
    StreamItem item;
    item.kind = ItemKind::Stray;
    item.bytes.swap(m_stray);
    item.readNs = m_readNs;
    item.arrivalNs = m_arrivalNs;
    out.push_back(std::move(item));
}

// Leaves m_pending alone, so a command or frame split over two reads can still complete.
void BaseStreamSplitter::EndOfRead(std::vector<StreamItem>& out) {
    EmitStray(out);
}

void BaseStreamSplitter::Flush(std::vector<StreamItem>& out) {
    // Without a whole frame start there is no frame to report, so the partial bytes join the
    // strays.
    if (!StartsWith(m_pending, kFrameStart)) {
        m_stray.insert(m_stray.end(), m_pending.begin(), m_pending.end());
        m_pending.clear();
        EmitStray(out);
        return;
    }
    const Check incomplete{Verdict::Broken, ItemKind::Malformed, m_pending.size(),
                           "frame broke off after " + std::to_string(m_pending.size()) + " bytes"};
    Emit(incomplete, out);
}

}  // namespace sim
