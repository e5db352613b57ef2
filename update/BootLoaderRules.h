#pragma once
// Pure rules of the boot loader's records and replies.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// Sum of the page's data bytes modulo 256.
std::uint8_t PageChecksum(const std::uint8_t* data, std::size_t count);
// The page's byte offset as four bytes, most significant first.
std::array<std::uint8_t, 4> PageOffsetBytes(std::uint32_t offset);
// A version reply ended by CR is accepted when exactly 11 bytes came and, read as a
// zero-terminated text, they are the accepted version or empty (first byte zero).
bool IsAcceptedVersionReply(int count, const char (&text)[12]);
