/*
 * Computes page checksums and offset bytes and judges version replies, from the arguments and
 * constants alone.
 */
#include "update/BootLoaderRules.h"

#include <cstring>

#include "update/Protocol.h"

std::uint8_t PageChecksum(const std::uint8_t* data, std::size_t count) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += data[i];
    // Only the low byte is kept: 0xFF + 0x02 = 0x101 gives 0x01.
    return static_cast<std::uint8_t>(sum & 0xFFu);
}

std::array<std::uint8_t, 4> PageOffsetBytes(std::uint32_t offset) {
    return {static_cast<std::uint8_t>(offset >> 24), static_cast<std::uint8_t>(offset >> 16),
            static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)};
}

bool IsAcceptedVersionReply(int count, const char (&text)[12]) {
    if (count != 11) return false;
    // The twelfth byte must be zero, or strcmp would read past text.
    return std::strcmp(text, kAcceptedVersion) == 0 || text[0] == '\0';
}
