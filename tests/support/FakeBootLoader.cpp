/*
 * Unwraps frames written to the fake line and answers by queueing bytes for the other side to
 * read. OnWrite checks the frame, and OnPayload then decides from the content and the transfer
 * state whether it is a poll, the version request, the end marker or a piece of a page. Pieces
 * gather in m_record until a page is whole, when OnPageRecordComplete records it and picks the
 * reply.
 */
#include "tests/support/FakeBootLoader.h"

#include <cstring>

namespace {
const std::uint8_t kFixed[12] = {0x41, 0x8C, 0x11, 0xEE, 0xEE, 0xFF, 0xFF, 0x00, 0x00, 0x22, 0x00, 0x46};
const std::string kRequest = "&*-KX-ZQT-TQ91-1.05";
}  // namespace

FakeBootLoader::FakeBootLoader(FakeSerialLine& line) : m_line(line) {
    // The callback keeps this object's address, so nothing may be written to the line once the
    // object is gone.
    m_line.onWrite = [this](const std::vector<std::uint8_t>& bytes) { OnWrite(bytes); };
}

// A frame: "<$:P", three digits n+15, 12 fixed bytes, n, payload, two filler bytes.
void FakeBootLoader::OnWrite(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "<$:P", 4) != 0) return;  // a raw Base command
    if (bytes.size() < 22) {
        ++malformedFrames;
        return;
    }
    int count = (bytes[4] - '0') * 100 + (bytes[5] - '0') * 10 + (bytes[6] - '0');
    std::size_t n = bytes[19];
    // For a poll n is 1, so the digits must read 016 and the whole frame must be 23 bytes long.
    if (std::memcmp(bytes.data() + 7, kFixed, 12) != 0 || count != int(n) + 15 || bytes.size() != n + 22) {
        ++malformedFrames;
        return;
    }
    OnPayload(std::vector<std::uint8_t>(bytes.begin() + 20, bytes.begin() + 20 + long(n)));
}

void FakeBootLoader::OnPayload(const std::vector<std::uint8_t>& payload) {
    payloads.push_back(payload);
    // Once a transfer has begun, a single 0xC0 is page data. Before that, only the poll whose
    // number equals readyAfterPolls is answered; later ones are counted in silence.
    if (payload.size() == 1 && payload[0] == 0xC0 && !m_inTransfer) {
        if (++polls == readyAfterPolls) {
            m_line.Queue(beforeReady);
            m_line.Queue(std::vector<std::uint8_t>{0xD0});
            m_line.Queue(afterReady);
        }
        return;
    }
    if (std::string(payload.begin(), payload.end()) == kRequest) {
        ++versionRequests;
        m_inTransfer = true;
        if (answerVersion) m_line.Queue(versionReply);
        if (answerVersion && sendGoAhead) m_line.Queue(goAhead);
        return;
    }
    // In the middle of a record the same four bytes are ordinary page data, hence the check for an
    // empty record.
    if (payload == std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF} && m_record.empty()) {
        endMarker = true;
        return;
    }
    m_record.insert(m_record.end(), payload.begin(), payload.end());
    if (m_record.size() == 4 + 256 + 1) OnPageRecordComplete();
}

void FakeBootLoader::OnPageRecordComplete() {
    // The offset comes high byte first: 00 00 01 00 is 256, which makes page 1.
    std::uint32_t offset = (std::uint32_t(m_record[0]) << 24) | (std::uint32_t(m_record[1]) << 16) |
                           (std::uint32_t(m_record[2]) << 8) | m_record[3];
    std::vector<std::uint8_t> data(m_record.begin() + 4, m_record.begin() + 260);
    unsigned sum = 0;
    for (std::uint8_t byte : data) sum += byte;
    bool sumOk = (sum & 0xFF) == m_record[260];
    m_record.clear();
    offsets.push_back(offset);
    pageSends.push_back(data);
    // Counts repeats from zero and serves as the index into the scripted replies. With one
    // scripted '@', the first send gets it and the second falls back to the checksum's verdict.
    m_sendsOfPage = offset == m_lastOffset ? m_sendsOfPage + 1 : 0;
    m_lastOffset = offset;
    int page = int(offset / 256);
    if (onPageSent) onPageSent(page);
    // A silent page has already been recorded in offsets and pageSends, but never reaches the
    // image.
    if (page == silentAtPage) return;
    std::uint8_t reply = sumOk ? '!' : '@';
    auto scripted = pageReplies.find(page);
    if (scripted != pageReplies.end() && m_sendsOfPage < int(scripted->second.size()))
        reply = scripted->second[std::size_t(m_sendsOfPage)];
    // Only the next page in order is appended. If page 0 is sent again when the image holds 256
    // bytes, it may still get '!', but its data is not stored twice.
    if (reply == '!' && offset == image.size()) image.insert(image.end(), data.begin(), data.end());
    m_line.Queue(std::vector<std::uint8_t>{reply});
}
