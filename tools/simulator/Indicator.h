#pragma once

#include "BaseStream.h"

#include <cstdint>

namespace sim {

struct Options;
class ReplyQueue;
class TrafficLog;

// The indicator before its update mode: it counts the polls that reach it and answers one with
// the ready byte once it is in update mode, after a number of polls or after a key press.
class Indicator {
public:
    Indicator(const Options& options, TrafficLog& log, ReplyQueue& replies)
        : m_options(options), m_log(log), m_replies(replies) {}

    void Reset();
    void PressKey() { m_keyPressed = true; }
    // true when the frame's poll was answered with the ready byte: the boot loader takes over.
    bool TakeFrame(const StreamItem& frame);
    int Polls() const { return m_polls; }

private:
    bool InUpdateMode() const;
    void SendReady(const StreamItem& poll);

    const Options& m_options;
    TrafficLog& m_log;
    ReplyQueue& m_replies;
    int m_polls = 0;
    bool m_keyPressed = false;
};

}  // namespace sim
