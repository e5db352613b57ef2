/*
 * Rebuilds page records from the frame payloads, judges them and collects the image.
 * TakeRecordByte grows m_record and acts when the header, the page data and the sum are complete.
 * m_page is both the number of pages accepted and the index of the page expected next, so it moves
 * only when the accepting byte is sent. A refused or unanswered page therefore has to come again
 * with the same offset.
 */
#include "BootLoader.h"

#include "Options.h"
#include "Protocol.h"
#include "ReplyQueue.h"
#include "TrafficLog.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace sim {

namespace {

std::string HexNumber(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

}  // namespace

void BootLoader::TakeRecordBytes(const StreamItem& frame) {
    for (std::size_t i = 0; i < frame.payload.size(); ++i) {
        // Tested for every byte, since the end marker or a hang-up can fall in the middle of a
        // frame; the rest is then logged as one entry.
        if (m_phase != Phase::Pages || m_wantsHangUp) {
            const Bytes rest(frame.payload.begin() + static_cast<long>(i), frame.payload.end());
            m_log.Write(frame.readNs, Direction::ToDevice, "unexpected", rest,
                        m_wantsHangUp ? "after the hang-up" : "after the end marker");
            return;
        }
        TakeRecordByte(frame.payload[i], frame);
    }
}

void BootLoader::TakeRecordByte(std::uint8_t byte, const StreamItem& frame) {
    m_record.push_back(byte);
    // Bytes come one at a time, so each of these sizes is met exactly once per record.
    if (m_record.size() == kHeaderSize) {
        HeaderDone(frame);
    } else if (m_record.size() == kHeaderSize + kPageSize) {
        const Bytes data(m_record.begin() + kHeaderSize, m_record.end());
        m_log.Write(frame.readNs, Direction::ToDevice, PageKind("page-data"), data);
    } else if (m_record.size() == kRecordSize) {
        RecordDone(frame);
    }
}

void BootLoader::HeaderDone(const StreamItem& frame) {
    // Must come before the offset check, as the end marker is a bare header with no data or sum
    // behind it.
    if (RecordOffset() == 0xFFFFFFFFu) {
        EndMarker(frame);
        return;
    }
    std::string note = "offset " + HexNumber(RecordOffset());
    // Only noted here; the record is still read to its end, and Judge refuses it.
    if (RecordOffset() != m_page * kPageSize) note += ", expected " + HexNumber(unsigned(m_page * kPageSize));
    m_log.Write(frame.readNs, Direction::ToDevice, PageKind("page-header"), m_record, note);
    if (m_options.HangsUpAt(HangUpStep::Page, m_page)) HangUp(frame, "at page " + std::to_string(m_page));
}

void BootLoader::EndMarker(const StreamItem& frame) {
    m_log.Write(frame.readNs, Direction::ToDevice, "end-marker", m_record,
                "image complete, " + std::to_string(m_page) + " pages");
    m_record.clear();
    m_phase = Phase::Done;
    if (m_options.HangsUpAt(HangUpStep::EndMarker)) HangUp(frame, "after the end marker");
}

void BootLoader::RecordDone(const StreamItem& frame) {
    // Counted before ReplyToPage, which reads the count and may advance m_page. The first send of
    // a page gives 1.
    const int sends = ++m_sends[m_page];
    std::string verdict;
    const bool good = Judge(verdict);
    m_log.Write(frame.readNs, Direction::ToDevice, PageKind("page-sum"), Bytes{m_record.back()},
                verdict + ", send " + std::to_string(sends));
    ReplyToPage(good, frame);
    // Has to follow ReplyToPage, which copies the page data out of m_record.
    m_record.clear();
}

bool BootLoader::Judge(std::string& verdict) const {
    const auto dataBegin = m_record.begin() + kHeaderSize;
    // Only the low byte of the total counts: 0x12C is compared as 0x2C.
    const unsigned sum = std::accumulate(dataBegin, dataBegin + kPageSize, 0u) & 0xFFu;
    // A repeat of a page already accepted fails here too, because m_page has moved on.
    if (RecordOffset() != m_page * kPageSize) {
        verdict = "unexpected offset";
        return false;
    }
    if (sum != m_record.back()) {
        verdict = "bad sum, the page adds up to " + HexNumber(sum);
        return false;
    }
    verdict = "sum matches";
    return true;
}

void BootLoader::ReplyToPage(bool good, const StreamItem& frame) {
    // Silence also leaves the page out of the image, even when its sum was right.
    if (m_options.IsSilent(Step::Page, m_page)) {
        m_log.Note(frame.readNs, "silent", "no reply to page " + std::to_string(m_page));
        return;
    }
    std::string note;
    const std::uint8_t reply = ChooseReply(good, m_sends[m_page], note);
    m_replies.Schedule(PageKind("reply"), Bytes{reply},
                       frame.arrivalNs + m_options.DelayNs(Step::Page, m_page), note);
    // The byte sent decides, not the verdict: a good page answered with some other byte is not
    // stored.
    if (reply != kAccepted) return;
    // Drops the offset in front and the sum at the end.
    m_image.insert(m_image.end(), m_record.begin() + kHeaderSize, m_record.end() - 1);
    ++m_page;
}

std::uint8_t BootLoader::ChooseReply(bool good, int sends, std::string& note) const {
    const auto reject = m_options.rejects.find(m_page);
    const auto odd = m_options.replyBytes.find(m_page);
    // Deliberate rejections come before the verdict. With a limit of 2, sends 1 and 2 are rejected
    // and send 3 is judged on its content.
    if (reject != m_options.rejects.end() && sends <= reject->second) {
        note = "rejected on purpose, " + std::to_string(sends) + " of " + std::to_string(reject->second);
        return kRejected;
    }
    if (!good) {
        note = "page refused";
        return kRejected;
    }
    // Reached by good pages only, so a chosen reply byte never hides a refusal.
    if (odd != m_options.replyBytes.end()) {
        note = "reply byte chosen by --reply-byte";
        return odd->second;
    }
    note = "page accepted";
    return kAccepted;
}

// Most significant byte first: 00 00 01 00 is 0x100. Needs a complete header in m_record.
std::uint32_t BootLoader::RecordOffset() const {
    return std::uint32_t{m_record[0]} << 24 | std::uint32_t{m_record[1]} << 16 |
           std::uint32_t{m_record[2]} << 8 | m_record[3];
}

std::string BootLoader::PageKind(const char* part) const {
    return std::string(part) + ':' + std::to_string(m_page);
}

}  // namespace sim
