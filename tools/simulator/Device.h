#pragma once

#include "BaseStream.h"
#include "BootLoader.h"
#include "Indicator.h"

#include <cstdint>
#include <string>

namespace sim {

struct Options;
class ReplyQueue;
class TrafficLog;

// The Veltaro Base with the indicator behind it. The Base takes its own commands and ignores
// them, except "<W", after which it relays nothing until it is prepared again; it hands frame
// payloads to the indicator and, once the indicator is in update mode, to its boot loader.
class Device {
public:
    Device(const Options& options, TrafficLog& log, ReplyQueue& replies);

    void Take(const StreamItem& item);
    void PressKey() { m_indicator.PressKey(); }
    // The PC closed the line: whoever opens it next starts from the beginning.
    void PeerHungUp() { Reset(); }

    // The end marker came, or "<W" after the run had begun.
    bool RunEnded() const { return m_runEnded || m_bootLoader.ImageComplete(); }
    const BootLoader& Loader() const { return m_bootLoader; }
    // The line is to be closed now, or once the replies already made have left.
    bool WantsHangUp() const { return m_wantsHangUp || m_bootLoader.WantsHangUp(); }
    bool WantsHangUpAfterReplies() const { return m_bootLoader.WantsHangUpAfterReplies(); }
    // Polls reach the indicator and it has not answered yet: the PC is armed.
    bool Armed() const { return m_relaying && m_indicator.Polls() > 0 && !m_bootLoaderActive; }
    bool SendingPages() const { return m_relaying && m_bootLoaderActive && m_bootLoader.SendingPages(); }

private:
    void TakeCommand(const StreamItem& command);
    void TakeFrame(const StreamItem& frame);
    void Reset();
    void HangUp(std::uint64_t readNs, const std::string& where);

    const Options& m_options;
    TrafficLog& m_log;
    Indicator m_indicator;
    BootLoader m_bootLoader;
    bool m_relaying = true;
    bool m_bootLoaderActive = false;
    bool m_runStarted = false;
    bool m_runEnded = false;
    bool m_wantsHangUp = false;
};

}  // namespace sim
