#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

// "3c 24 3a": two lower-case hex digits a byte, one blank between bytes.
std::string ToHex(const Bytes& bytes);
Bytes ToBytes(std::string_view text);

// Text with escapes (\xHH, \r, \n, \t, \e, \0, \\) to bytes; false with a reason when malformed.
bool DecodeEscapes(std::string_view text, Bytes& out, std::string& error);

// One byte: a character, an escape as above, or 0xHH.
bool DecodeByte(std::string_view text, std::uint8_t& out, std::string& error);

}  // namespace sim
