/*
 * Pins the checksum and the offset bytes of a firmware page to values worked out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "update/BootLoaderRules.h"

namespace {

TEST(BootLoaderRules, ChecksumIsTheSumOfTheDataModulo256) {
    std::vector<std::uint8_t> ones(256, 0xFF), ramp(256);
    for (int i = 0; i < 256; ++i) ramp[std::size_t(i)] = std::uint8_t(i);
    // 256 times 255 is 65280, a multiple of 256. The ramp adds up to 32640, which is 127 times 256
    // plus 128.
    EXPECT_EQ(PageChecksum(ones.data(), ones.size()), 0x00);
    EXPECT_EQ(PageChecksum(ramp.data(), ramp.size()), 0x80);
}

TEST(BootLoaderRules, OffsetGoesMostSignificantByteFirst) {
    EXPECT_EQ(PageOffsetBytes(0x00000200), (std::array<std::uint8_t, 4>{0, 0, 2, 0}));
    EXPECT_EQ(PageOffsetBytes(0x12345678), (std::array<std::uint8_t, 4>{0x12, 0x34, 0x56, 0x78}));
}

}  // namespace
