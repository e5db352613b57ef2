#pragma once

#include "Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

enum class ItemKind { Command, Frame, Malformed, Stray };

// One piece of what the PC sent: a raw Base command, a Base packet frame, a frame that broke
// off or does not fit the frame layout, or bytes that belong to neither.
struct StreamItem {
    ItemKind kind = ItemKind::Stray;
    std::string name;             // the command's name, or what is wrong with a frame
    Bytes bytes;                  // every byte of the item as it came
    Bytes payload;                // frames only
    std::uint64_t readNs = 0;     // the read that completed the item
    std::uint64_t arrivalNs = 0;  // when its last byte would have reached the Base
};

// Splits the byte stream from the PC into items. Frames are checked byte by byte as they come,
// so a broken frame is reported at the first byte that does not fit.
class BaseStreamSplitter {
public:
    void Feed(std::uint8_t byte, std::uint64_t readNs, std::uint64_t arrivalNs, std::vector<StreamItem>& out);
    // Stray bytes gathered during one read become one item.
    void EndOfRead(std::vector<StreamItem>& out);
    // The line went quiet: a partial command or frame is given up.
    void Flush(std::vector<StreamItem>& out);
    bool HasPartial() const { return !m_pending.empty(); }

private:
    enum class Verdict { NeedMore, Complete, Broken, NoMatch };
    struct Check {
        Verdict verdict = Verdict::NeedMore;
        ItemKind kind = ItemKind::Stray;
        std::size_t length = 0;
        std::string name;
    };

    void Resolve(std::vector<StreamItem>& out);
    void SkipToStart();
    Check Examine() const;
    Check ExamineFrame() const;
    bool FrameByteFits(std::size_t i, std::string& reason) const;
    bool CountDigitFits(std::size_t i, std::string& reason) const;
    void Emit(const Check& check, std::vector<StreamItem>& out);
    void EmitStray(std::vector<StreamItem>& out);

    Bytes m_pending;
    Bytes m_stray;
    std::uint64_t m_readNs = 0;
    std::uint64_t m_arrivalNs = 0;
};

}  // namespace sim
