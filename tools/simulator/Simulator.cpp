/*
 * Runs the simulator as a loop on one thread: Serve sleeps until input or the nearest deadline,
 * then does whatever is due. Bytes from the line go through the splitter to the device, whose
 * answers wait in m_replies until their time. Every deadline the loop acts on must also be known
 * to WakeNs, or it is noticed only when something else ends the wait. Finished decides between
 * rounds whether to go on.
 */
#include "Simulator.h"

#include "Line.h"
#include "MonotonicClock.h"
#include "Options.h"
#include "StopSignal.h"
#include "TrafficLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace sim {

namespace {

// A closed pseudo-terminal drops what the PC has not read yet: the last reply is given this long.
constexpr std::uint64_t kHangUpGraceNs = 500 * kMillisecondNs;

}  // namespace

// The queue keeps a reference to m_pacing and the device is handed the queue, so the members must
// stay declared in this order.
Simulator::Simulator(const Options& options, Line& line, TrafficLog& log)
    : m_options(options),
      m_line(line),
      m_log(log),
      m_pacing(options.lineSpeed),
      m_replies(m_pacing, options.adapterLatencyMs),
      m_device(options, log, m_replies),
      m_keyboardOpen(options.readyOnKey) {}

int Simulator::Run() {
    m_log.Note(NowNs(), "start",
               "line " + m_line.Path() + (m_options.lineSpeed ? ", paced at 38400 baud" : ""));
    while (!Finished(NowNs()))
        Serve();
    // What was cut off by the stop is still written down.
    std::vector<StreamItem> items;
    m_splitter.Flush(items);
    TakeItems(items);
    Summarise();
    return m_imageReceived ? 0 : 1;
}

// One wait for the line, the keyboard or the next deadline, then whatever is due.
void Simulator::Serve() {
    pollfd entries[2];
    nfds_t count = 0;
    // A hung-up line would be reported by ppoll at once, round after round, so it is not watched
    // while the PC is away; CheckPeerBack looks for its return instead.
    const bool watchLine = m_line.IsOpen() && !m_peerAbsent;
    if (watchLine) entries[count++] = {m_line.Fd(), POLLIN, 0};
    if (m_keyboardOpen) entries[count++] = {STDIN_FILENO, POLLIN, 0};
    const std::uint64_t nowNs = NowNs();
    const std::uint64_t waitNs = WakeNs(nowNs) - nowNs;
    const timespec timeout{static_cast<time_t>(waitNs / 1000000000u),
                           static_cast<long>(waitNs % 1000000000u)};
    if (ppoll(entries, count, &timeout, nullptr) > 0) {
        if (watchLine && entries[0].revents != 0) ServeLine(entries[0].revents);
        // The keyboard is added last, so it is at count - 1 whether or not the line is watched.
        if (m_keyboardOpen && entries[count - 1].revents != 0) ServeKeyboard();
    }
    // The clock is read again because the wait may have used up the time to a deadline.
    const std::uint64_t afterNs = NowNs();
    if (m_peerAbsent) CheckPeerBack(afterNs);
    m_replies.WriteDue(afterNs, m_line, m_log);
    FlushIfQuiet(afterNs);
    ServeNoise(afterNs);
    HangUpAfterReplies(afterNs);
}

void Simulator::ServeNoise(std::uint64_t nowNs) {
    const bool present = !m_peerAbsent && !m_hungUpOnPurpose;
    m_armedNoise.Serve(present && m_options.noiseWhileArmed && m_device.Armed(), nowNs, m_line, m_log,
                       "while armed");
    m_pagesNoise.Serve(present && m_options.noiseDuringPages && m_device.SendingPages(), nowNs, m_line, m_log,
                       "during the pages");
}

void Simulator::HangUpAfterReplies(std::uint64_t nowNs) {
    if (!m_device.WantsHangUpAfterReplies() || m_replies.NextDueNs()) return;
    // The grace period starts once, when the queue is first found empty: if that is at 2.0 s, the
    // line closes in the first round from 2.5 s on. Replies added meanwhile hold the close back,
    // but do not move the deadline.
    if (!m_hangUpAtNs) m_hangUpAtNs = nowNs + kHangUpGraceNs;
    if (nowNs >= *m_hangUpAtNs && m_line.IsOpen()) HangUp();
}

void Simulator::HangUp() {
    m_line.Close();
    // Ends the run through Finished and makes TakeItems drop the items still to come.
    m_hungUpOnPurpose = true;
}

std::uint64_t Simulator::WakeNs(std::uint64_t nowNs) const {
    std::uint64_t wakeNs = nowNs + kLongestWaitNs;
    if (const auto dueNs = m_replies.NextDueNs()) wakeNs = std::min(wakeNs, *dueNs);
    if (m_splitter.HasPartial()) wakeNs = std::min(wakeNs, m_lastByteNs + QuietNs());
    if (m_lingerUntilNs) wakeNs = std::min(wakeNs, *m_lingerUntilNs);
    if (m_peerAbsent) wakeNs = std::min(wakeNs, nowNs + kPeerCheckNs);
    if (m_hangUpAtNs) wakeNs = std::min(wakeNs, *m_hangUpAtNs);
    for (const Noise* noise : {&m_armedNoise, &m_pagesNoise})
        if (const auto dueNs = noise->NextDueNs()) wakeNs = std::min(wakeNs, *dueNs);
    // A deadline already past gives a wait of zero; without this the unsigned subtraction in Serve
    // would wrap to an enormous wait.
    return std::max(wakeNs, nowNs);
}

void Simulator::ServeLine(short events) {
    // When data and a hang-up are reported together, the data is read first.
    if ((events & POLLIN) == 0) {
        if ((events & (POLLHUP | POLLERR)) != 0) LineHungUp();
        return;
    }
    Bytes bytes;
    const Line::ReadOutcome outcome = m_line.Read(bytes);
    if (outcome == Line::ReadOutcome::Data) TakeBytes(bytes, NowNs());
    if (outcome == Line::ReadOutcome::HungUp) LineHungUp();
}

void Simulator::ServeKeyboard() {
    char buffer[256];
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        // At end of input stdin stays readable, so watching it further would keep the loop from
        // sleeping.
        m_keyboardOpen = false;
        return;
    }
    if (std::memchr(buffer, '\n', static_cast<std::size_t>(count)) == nullptr) return;
    m_log.Note(NowNs(), "key", "Enter pressed: the indicator goes into update mode");
    m_device.PressKey();
}

void Simulator::TakeBytes(const Bytes& bytes, std::uint64_t readNs) {
    m_log.Write(readNs, Direction::ToDevice, "read", bytes, std::to_string(bytes.size()) + " bytes");
    m_lastByteNs = readNs;
    std::vector<StreamItem> items;
    // All bytes of one read share its read time, while the pacing gives each its own arrival time.
    for (const std::uint8_t byte : bytes)
        m_splitter.Feed(byte, readNs, m_pacing.Arrival(readNs), items);
    m_splitter.EndOfRead(items);
    TakeItems(items);
}

void Simulator::TakeItems(const std::vector<StreamItem>& items) {
    for (const StreamItem& item : items) {
        // A hang-up caused by one item drops the others from the same read.
        if (m_hungUpOnPurpose) return;
        m_device.Take(item);
        AfterItem(item);
    }
}

void Simulator::AfterItem(const StreamItem& item) {
    const BootLoader& loader = m_device.Loader();
    // Saves only when the loader turns complete, not again for each later item. m_imageSaved falls
    // back with the loader's state, so a further image in the same run is saved too.
    if (loader.ImageComplete() && !m_imageSaved) SaveImage(item.readNs);
    m_imageSaved = loader.ImageComplete();
    // This close waits for no queued reply, unlike the one in HangUpAfterReplies.
    if (m_device.WantsHangUp() && m_line.IsOpen()) HangUp();
    // Set once, so that later items do not prolong the run.
    if (m_options.once && m_device.RunEnded() && !m_lingerUntilNs) m_lingerUntilNs = NowNs() + kLingerNs;
}

void Simulator::LineHungUp() {
    if (m_peerAbsent) return;
    m_peerAbsent = true;
    std::vector<StreamItem> items;
    m_splitter.Flush(items);
    // The cut-off rest is handled before the queue is cleared, so replies to it are dropped as
    // well, and before m_peerLeftAfterEnd is set, so a run that ends with it still counts as
    // ended.
    TakeItems(items);
    m_log.Note(NowNs(), "hangup", "the PC closed the line");
    m_replies.Clear();
    m_peerLeftAfterEnd = m_lingerUntilNs.has_value();
    m_device.PeerHungUp();
}

void Simulator::CheckPeerBack(std::uint64_t nowNs) {
    if (m_line.PeerAbsent()) return;
    m_peerAbsent = false;
    m_log.Note(nowNs, "line-open", "the line is open again");
}

std::uint64_t Simulator::QuietNs() const { return std::uint64_t(m_options.quietLimitMs) * kMillisecondNs; }

void Simulator::FlushIfQuiet(std::uint64_t nowNs) {
    // With a limit of 200 ms and the last byte read at 1000 ms, the partial item is given up at
    // 1200 ms.
    if (!m_splitter.HasPartial() || nowNs < m_lastByteNs + QuietNs()) return;
    std::vector<StreamItem> items;
    m_splitter.Flush(items);
    TakeItems(items);
}

bool Simulator::Finished(std::uint64_t nowNs) const {
    if (StopRequested() || m_hungUpOnPurpose) return true;
    if (m_options.stopOnHangUp && m_peerAbsent) return true;
    if (!m_lingerUntilNs) return false;
    // Once the run has ended, lingering serves only a PC that is still there; if it has left, the
    // loop stops at once.
    return m_peerLeftAfterEnd || nowNs >= *m_lingerUntilNs;
}

}  // namespace sim
