#pragma once

#include "BaseStream.h"

#include <cstdint>
#include <map>
#include <string>

namespace sim {

struct Options;
class ReplyQueue;
class TrafficLog;

// The radio module's boot loader: answers the version request, gives the go-ahead, then takes
// page records (offset, page data, sum) and answers each with "!" or "@" until the end marker.
// Frame payloads form one stream of bytes; where a record is cut into frames does not matter.
class BootLoader {
public:
    BootLoader(const Options& options, TrafficLog& log, ReplyQueue& replies)
        : m_options(options), m_log(log), m_replies(replies) {}

    void Reset();
    void TakeFrame(const StreamItem& frame);

    bool ImageComplete() const { return m_phase == Phase::Done; }
    bool WantsHangUp() const { return m_wantsHangUp; }
    bool WantsHangUpAfterReplies() const { return m_hangUpAfterReplies; }
    // The first page record has begun and the end marker has not come.
    bool SendingPages() const { return m_phase == Phase::Pages && (m_page > 0 || !m_record.empty() || !m_sends.empty()); }
    int PagesAccepted() const { return m_page; }
    const Bytes& Image() const { return m_image; }

private:
    enum class Phase { Version, Pages, Done };

    void TakeRequest(const StreamItem& frame);
    void AnswerVersion(const StreamItem& frame);
    void HangUp(const StreamItem& frame, const std::string& where);
    void TakeRecordBytes(const StreamItem& frame);
    void TakeRecordByte(std::uint8_t byte, const StreamItem& frame);
    void HeaderDone(const StreamItem& frame);
    void EndMarker(const StreamItem& frame);
    void RecordDone(const StreamItem& frame);
    bool Judge(std::string& verdict) const;
    void ReplyToPage(bool good, const StreamItem& frame);
    std::uint8_t ChooseReply(bool good, int sends, std::string& note) const;
    std::uint32_t RecordOffset() const;
    std::string PageKind(const char* part) const;

    const Options& m_options;
    TrafficLog& m_log;
    ReplyQueue& m_replies;
    Phase m_phase = Phase::Version;
    Bytes m_request;
    Bytes m_record;
    Bytes m_image;
    int m_page = 0;
    std::map<int, int> m_sends;
    bool m_wantsHangUp = false;
    bool m_hangUpAfterReplies = false;
};

}  // namespace sim
