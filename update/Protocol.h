#pragma once
// What the PC side sends to the Base and to the indicator's boot loader, and what it expects
// back: each constant defined here once. The Base's set-up commands are tables of their own
// (BaseCommands.cpp). The simulator keeps its own copies on purpose.
#include <cstdint>

// The line to the Base: 38400 baud, no parity, 8 data bits, 1 stop bit.
inline constexpr int kLineBaud = 38400;
inline constexpr char kLineParity = 'N';
inline constexpr int kLineDataBits = 8;
inline constexpr int kLineStopBits = 1;

// The boot loader takes the firmware in pages of this many bytes.
inline constexpr int kPageSize = 256;

// Armed: the poll asks the indicator whether its boot loader has started; the ready byte says so.
inline constexpr std::uint8_t kPollByte = 0xC0;
inline constexpr std::uint8_t kReadyByte = 0xD0;

// The version request, and the one version reply accepted besides an empty one.
inline constexpr const char* kVersionRequest = "&*-KX-ZQT-TQ91-1.05";
inline constexpr const char* kAcceptedVersion = "KX-ZQT-1.05";

// The first byte after the version's CR: go ahead with the pages.
inline constexpr std::uint8_t kGoAhead = '!';
// The reply to each page.
inline constexpr std::uint8_t kPageAccepted = '!';
inline constexpr std::uint8_t kPageRejected = '@';
// The pause after each of a page's three writes (offset, data, checksum), and from a page's
// reply to the next page's offset.
inline constexpr std::uint32_t kRecordGapMs = 20;
// Sent in place of a page's offset once every page is in.
inline constexpr std::uint8_t kEndMarker[4] = {0xFF, 0xFF, 0xFF, 0xFF};

// Stops the Base relaying to the radio module.
inline constexpr const char* kStopRelaying = "<W";
