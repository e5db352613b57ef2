#pragma once

#include "BaseStream.h"
#include "BootLoader.h"
#include "Indicator.h"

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

private:
    void TakeCommand(const StreamItem& command);
    void TakeFrame(const StreamItem& frame);
    void Reset();

    TrafficLog& m_log;
    Indicator m_indicator;
    BootLoader m_bootLoader;
    bool m_relaying = true;
    bool m_bootLoaderActive = false;
    bool m_runStarted = false;
    bool m_runEnded = false;
};

}  // namespace sim
