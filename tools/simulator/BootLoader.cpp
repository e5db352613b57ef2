/*
 * Plays the opening of the boot loader's dialogue: it gathers the version request, then queues the
 * version reply and the go-ahead. TakeFrame routes each frame by m_phase, which moves from Version
 * to Pages to Done and returns to Version only through Reset. Options can silence a step or
 * replace it with a hang-up, which is merely flagged here for the owner to carry out.
 */
#include "BootLoader.h"

#include "Options.h"
#include "Protocol.h"
#include "ReplyQueue.h"
#include "TrafficLog.h"

#include <algorithm>

namespace sim {

void BootLoader::Reset() {
    m_phase = Phase::Version;
    m_request.clear();
    m_record.clear();
    m_image.clear();
    m_page = 0;
    // Send counts left over would use up the deliberate rejections of the next run.
    m_sends.clear();
    m_wantsHangUp = false;
    m_hangUpAfterReplies = false;
}

void BootLoader::HangUp(const StreamItem& frame, const std::string& where) {
    m_wantsHangUp = true;
    m_log.Note(frame.readNs, "hangup", "hanging up " + where);
}

void BootLoader::TakeFrame(const StreamItem& frame) {
    switch (m_phase) {
        case Phase::Version:
            TakeRequest(frame);
            return;
        case Phase::Pages:
            TakeRecordBytes(frame);
            return;
        case Phase::Done:
            m_log.Write(frame.readNs, Direction::ToDevice, "unexpected", frame.payload,
                        "after the end marker");
            return;
    }
}

// The poll that went out with the ready byte may still come; it is no part of the request.
void BootLoader::TakeRequest(const StreamItem& frame) {
    // Only before the request has begun; later the same byte counts as request data.
    if (m_request.empty() && frame.payload == Bytes{kPollByte}) {
        m_log.Write(frame.readNs, Direction::ToDevice, "poll", frame.payload,
                    "late poll, ignored by the boot loader");
        return;
    }
    m_request.insert(m_request.end(), frame.payload.begin(), frame.payload.end());
    const Bytes expected = ToBytes(kVersionRequest);
    // A request cut into several frames is kept while it is a true beginning of the expected text.
    // The size test comes first so that std::equal stays within expected.
    const bool partial = m_request.size() < expected.size() &&
                         std::equal(m_request.begin(), m_request.end(), expected.begin());
    if (partial) return;
    if (m_request == expected) {
        m_log.Write(frame.readNs, Direction::ToDevice, "version-request", m_request);
        AnswerVersion(frame);
    } else {
        m_log.Write(frame.readNs, Direction::ToDevice, "unexpected", m_request, "not the version request");
    }
    // Cleared after a mismatch too, so the next frame starts a fresh attempt.
    m_request.clear();
}

void BootLoader::AnswerVersion(const StreamItem& frame) {
    // Moves on before the options are looked at, so even after a silent step the next frames are
    // read as page records.
    m_phase = Phase::Pages;
    if (m_options.HangsUpAt(HangUpStep::Version)) return HangUp(frame, "on the version request");
    if (m_options.IsSilent(Step::Version)) {
        m_log.Note(frame.readNs, "silent", "no version reply");
        return;
    }
    Bytes reply = m_options.versionText;
    if (!m_options.versionNoCr) reply.push_back(kCarriageReturn);
    const std::uint64_t earliest = frame.arrivalNs + m_options.DelayNs(Step::Version);
    m_replies.Schedule("version-reply", reply, earliest);
    m_replies.Schedule("extra", m_options.extraAfterCr, earliest);
    if (m_options.HangsUpAt(HangUpStep::GoAhead)) {
        // A separate flag from m_wantsHangUp, because the version reply is already queued and has
        // to go out first.
        m_hangUpAfterReplies = true;
        m_log.Note(frame.readNs, "hangup", "hanging up after the version reply, in place of the go-ahead");
        return;
    }
    if (m_options.IsSilent(Step::GoAhead)) {
        m_log.Note(frame.readNs, "silent", "no go-ahead");
        return;
    }
    // The delays add up: 20 ms for the version and 30 ms for the go-ahead make 50 ms after the
    // request's arrival.
    m_replies.Schedule("go-ahead", Bytes{m_options.goAhead}, earliest + m_options.DelayNs(Step::GoAhead));
}

}  // namespace sim
