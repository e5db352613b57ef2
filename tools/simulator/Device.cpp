/*
 * Routes what was read from the line through the Base to the indicator or its boot loader, and
 * tracks where the update run stands. Take sorts items by kind; malformed and stray ones are
 * merely logged. Relayed frames go to the indicator until it reports that it answered a poll, then
 * to the boot loader. Hang-ups and the end of a run are recorded as flags that the owner reads
 * through the accessors; nothing here closes the line.
 */
#include "Device.h"

#include "Options.h"
#include "TrafficLog.h"

namespace sim {

Device::Device(const Options& options, TrafficLog& log, ReplyQueue& replies)
    : m_options(options),
      m_log(log), m_indicator(options, log, replies), m_bootLoader(options, log, replies) {}

void Device::Take(const StreamItem& item) {
    switch (item.kind) {
        case ItemKind::Command:
            TakeCommand(item);
            return;
        case ItemKind::Frame:
            TakeFrame(item);
            return;
        case ItemKind::Malformed:
            m_log.Write(item.readNs, Direction::ToDevice, "malformed", item.bytes, item.name);
            return;
        case ItemKind::Stray:
            m_log.Write(item.readNs, Direction::ToDevice, "stray", item.bytes,
                        "neither a Base command nor a frame");
            return;
    }
}

void Device::TakeCommand(const StreamItem& command) {
    if (m_wantsHangUp) return;
    const std::string kind = "raw:" + command.name;
    if (command.name == "<W") {
        m_log.Write(command.readNs, Direction::ToDevice, kind, command.bytes, "the Base stops relaying");
        m_relaying = false;
        // The run counts as ended only if a frame was relayed before; a "<W" sent ahead of the
        // first frame just stops the relaying.
        m_runEnded = m_runStarted;
        return;
    }
    m_log.Write(command.readNs, Direction::ToDevice, kind, command.bytes, "Base command");
    if (m_options.HangsUpAt(HangUpStep::Preparation)) return HangUp(command.readNs, "after the first Base command");
    // Several commands make up one preparation. The first one after a relayed frame resets, which
    // clears m_runStarted, so the commands that follow it do not reset again.
    if (m_runStarted) {
        m_log.Note(command.readNs, "new-run", "the Base is prepared again");
        Reset();
    }
    m_relaying = true;
}

void Device::TakeFrame(const StreamItem& frame) {
    if (m_wantsHangUp) return;
    const std::string size = "n=" + std::to_string(frame.payload.size());
    if (!m_relaying) {
        m_log.Write(frame.readNs, Direction::ToDevice, "frame", frame.bytes, size + ", not relayed");
        return;
    }
    m_log.Write(frame.readNs, Direction::ToDevice, "frame", frame.bytes, size);
    m_runStarted = true;
    // The PC sends on only once it has taken the ready byte; a closed pty would drop it unread.
    if (m_bootLoaderActive && m_options.HangsUpAt(HangUpStep::Ready))
        return HangUp(frame.readNs, "after the ready byte");
    if (m_bootLoaderActive)
        m_bootLoader.TakeFrame(frame);
    else
        m_bootLoaderActive = m_indicator.TakeFrame(frame);
}

// Sets a flag that makes later commands and frames return early until Reset clears it.
void Device::HangUp(std::uint64_t readNs, const std::string& where) {
    m_wantsHangUp = true;
    m_log.Note(readNs, "hangup", "hanging up " + where);
}

// Relaying starts switched on, so frames reach the indicator even if no Base command comes first.
void Device::Reset() {
    m_indicator.Reset();
    m_bootLoader.Reset();
    m_relaying = true;
    m_bootLoaderActive = false;
    m_runStarted = false;
    m_runEnded = false;
    m_wantsHangUp = false;
}

}  // namespace sim
