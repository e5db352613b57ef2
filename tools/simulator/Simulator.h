#pragma once

#include "BaseStream.h"
#include "Device.h"
#include "LinePacing.h"
#include "Noise.h"
#include "ReplyQueue.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

class Line;
struct Options;
class TrafficLog;

// Serves one line: reads what the PC sends, lets the device answer, writes the answers when
// they are due, notices when the PC hangs up, and saves each complete image.
class Simulator {
public:
    Simulator(const Options& options, Line& line, TrafficLog& log);

    // Runs until stopped; the exit status is 0 when a complete image was received.
    int Run();
    const Bytes& LastImage() const { return m_lastImage; }

private:
    void Serve();
    std::uint64_t WakeNs(std::uint64_t nowNs) const;
    void ServeLine(short events);
    void ServeKeyboard();
    void TakeBytes(const Bytes& bytes, std::uint64_t readNs);
    void TakeItems(const std::vector<StreamItem>& items);
    void AfterItem(const StreamItem& item);
    void LineHungUp();
    void CheckPeerBack(std::uint64_t nowNs);
    void FlushIfQuiet(std::uint64_t nowNs);
    // A frame or command that stops arriving for this long is given up.
    std::uint64_t QuietNs() const;
    void ServeNoise(std::uint64_t nowNs);
    void HangUpAfterReplies(std::uint64_t nowNs);
    void HangUp();
    void SaveImage(std::uint64_t readNs);
    bool Finished(std::uint64_t nowNs) const;
    void Summarise() const;

    const Options& m_options;
    Line& m_line;
    TrafficLog& m_log;
    LinePacing m_pacing;
    ReplyQueue m_replies;
    Device m_device;
    BaseStreamSplitter m_splitter;
    bool m_keyboardOpen = false;
    bool m_peerAbsent = false;
    bool m_peerLeftAfterEnd = false;
    bool m_hungUpOnPurpose = false;
    bool m_imageSaved = false;
    bool m_imageReceived = false;
    std::uint64_t m_lastByteNs = 0;
    std::optional<std::uint64_t> m_lingerUntilNs;
    std::optional<std::uint64_t> m_hangUpAtNs;
    Noise m_armedNoise;
    Noise m_pagesNoise;
    Bytes m_lastImage;
};

}  // namespace sim
