/*
 * Checks how CRS232 splits a block into frames and hands each frame to the driver as one write.
 * The fixture opens a port on a fake line, the tests send through it, and the recorded writes are
 * compared with frames built by hand. A frame carries at most 86 payload bytes. Its three count
 * digits give the number of bytes that follow them, which is the payload plus 15: 1 byte gives
 * 016, 84 give 099 and 86 give 101.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "serial/RS232.h"
#include "tests/support/FakeSerialDevice.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame laid out by hand: lead, count digits, the fixed bytes, n, payload, two zero fillers.
Bytes Frame(const char* count, const Bytes& payload) {
    // The digits come from the caller and are not computed, so each test states the count it
    // expects; count must hold three characters. Twenty bytes up to and including n, the payload
    // and two fillers make 22 + n in all, so 86 bytes become 108.
    Bytes frame = {0x3C, 0x24, 0x3A, 0x50, static_cast<std::uint8_t>(count[0]), static_cast<std::uint8_t>(count[1]),
                   static_cast<std::uint8_t>(count[2]), 0x41, 0x8C, 0x11, 0xEE, 0xEE, 0xFF, 0xFF, 0x00, 0x00, 0x22,
                   0x00, 0x46, static_cast<std::uint8_t>(payload.size())};
    for (std::uint8_t byte : payload) frame.push_back(byte);
    frame.push_back(0x00);
    frame.push_back(0x00);
    return frame;
}

// Bytes that differ from their neighbours, so a slip in the split shows.
Bytes Block(int size) {
    Bytes block;
    // Neighbours differ by 7 modulo 256, and 7 shares no factor with 256, so the 256 bytes of a
    // page are all different and a shifted slice cannot match by chance.
    for (int i = 0; i < size; ++i) block.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    return block;
}

Bytes Slice(const Bytes& block, int from, int count) {
    return Bytes(block.begin() + from, block.begin() + from + count);
}

class FramedWrites : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(port.Open(3, 38400, 'N', 8, 1)); }
    FakeSerialLine line;
    // Members go in reverse order: port is destroyed while the fake and its line still exist, so
    // they must stay declared before it.
    ScopedFakeSerial fake{line};
    CRS232 port;
};

TEST_F(FramedWrites, OneBytePollTravelsAsTheTwentyThreeBytesOfTheExample) {
    const std::uint8_t poll = 0xC0;
    port.WriteFramed(&poll, 1);
    // Written out in full instead of calling Frame, which makes this the check on the layout that
    // Frame repeats; 0x30 0x31 0x36 are the digits 016.
    const Bytes expected = {0x3C, 0x24, 0x3A, 0x50, 0x30, 0x31, 0x36, 0x41, 0x8C, 0x11, 0xEE, 0xEE, 0xFF,
                            0xFF, 0x00, 0x00, 0x22, 0x00, 0x46, 0x01, 0xC0, 0x00, 0x00};
    ASSERT_EQ(line.Writes().size(), 1u);
    EXPECT_EQ(line.Writes()[0], expected);
}

TEST_F(FramedWrites, EightySixBytesFillOneFrameCounted101) {
    const Bytes block = Block(86);
    port.WriteFramed(block.data(), 86);
    ASSERT_EQ(line.Writes().size(), 1u);
    EXPECT_EQ(line.Writes()[0], Frame("101", block));
    EXPECT_EQ(line.Writes()[0].size(), 108u);
}

TEST_F(FramedWrites, EightySevenBytesLeaveAsFramesOf86And1) {
    const Bytes block = Block(87);
    port.WriteFramed(block.data(), 87);
    const std::vector<Bytes> expected = {Frame("101", Slice(block, 0, 86)), Frame("016", Slice(block, 86, 1))};
    EXPECT_EQ(line.Writes(), expected);
}

TEST_F(FramedWrites, APageLeavesAsFramesOf86And86And84OneWriteEach) {
    const Bytes block = Block(256);
    port.WriteFramed(block.data(), 256);
    const std::vector<Bytes> expected = {Frame("101", Slice(block, 0, 86)), Frame("101", Slice(block, 86, 86)),
                                         Frame("099", Slice(block, 172, 84))};
    EXPECT_EQ(line.Writes(), expected);
}

TEST_F(FramedWrites, NothingToSendWritesNothing) {
    const Bytes block = Block(4);
    port.WriteFramed(block.data(), 0);
    // A negative size must count as nothing to send, not turn into a huge unsigned length.
    port.WriteFramed(block.data(), -5);
    port.WriteFramedString("");
    EXPECT_EQ(line.Count(FakeSerialEvent::Write), 0);
}

// A block counts as written only when the driver took every one of its frames.
TEST_F(FramedWrites, ABlockWithAFrameTheDriverRefusedIsNotWritten) {
    const Bytes block = Block(256);
    EXPECT_TRUE(port.WriteFramed(block.data(), 256));
    // The hook runs during a write, so of the three frames of 256 bytes the first is taken and the
    // others are refused; one accepted frame must not make the result true.
    line.onWrite = [this](const Bytes&) { line.lost = true; };  // gone after the first frame
    EXPECT_FALSE(port.WriteFramed(block.data(), 256));
    port.Close();
    EXPECT_FALSE(port.WriteFramed(block.data(), 4));
}

TEST_F(FramedWrites, TextIsFramedWithoutItsTerminatingZero) {
    port.WriteFramedString("V?");
    ASSERT_EQ(line.Writes().size(), 1u);
    EXPECT_EQ(line.Writes()[0], Frame("017", Bytes{'V', '?'}));
}

TEST_F(FramedWrites, RawTextIsOneUnframedWrite) {
    // The hex escape ends at '$', which is no hex digit, so the text is five bytes.
    port.WriteString("\x1B$:U9");
    ASSERT_EQ(line.Writes().size(), 1u);
    EXPECT_EQ(line.Writes()[0], (Bytes{0x1B, 0x24, 0x3A, 0x55, 0x39}));
}

}  // namespace
