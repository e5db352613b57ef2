/*
 * Counts polls and decides which one gets the ready byte. TakeFrame's result tells Device when to
 * route frames to the boot loader instead, and Reset brings back the state before the first poll.
 */
#include "Indicator.h"

#include "Options.h"
#include "Protocol.h"
#include "ReplyQueue.h"
#include "TrafficLog.h"

namespace sim {

void Indicator::Reset() {
    m_polls = 0;
    m_keyPressed = false;
}

bool Indicator::TakeFrame(const StreamItem& frame) {
    if (frame.payload != Bytes{kPollByte}) {
        m_log.Write(frame.readNs, Direction::ToDevice, "unexpected", frame.payload,
                    "not a poll; the indicator is not in update mode yet");
        return false;
    }
    // Counted before the test, so with readyAfter at 3 the third poll itself is answered. When the
    // ready step is silent the result stays false and further polls keep coming here.
    ++m_polls;
    m_log.Write(frame.readNs, Direction::ToDevice, "poll", frame.payload, "poll " + std::to_string(m_polls));
    if (!InUpdateMode() || m_options.IsSilent(Step::Ready)) return false;
    SendReady(frame);
    return true;
}

bool Indicator::InUpdateMode() const {
    if (m_options.readyOnKey) return m_keyPressed;
    return m_polls >= m_options.readyAfter;
}

void Indicator::SendReady(const StreamItem& poll) {
    // The delay runs from the poll's arrival at the Base, not from when it was read. The three
    // share one earliest time, so they are scheduled in the order wanted on the line.
    const std::uint64_t earliest = poll.arrivalNs + m_options.DelayNs(Step::Ready);
    m_replies.Schedule("garbage", m_options.garbageBeforeReady, earliest);
    m_replies.Schedule("ready", Bytes{kReadyByte}, earliest, "after poll " + std::to_string(m_polls));
    m_replies.Schedule("trailing", m_options.trailingAfterReady, earliest);
}

}  // namespace sim
