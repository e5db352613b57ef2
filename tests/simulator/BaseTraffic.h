#pragma once
// What the updater sends through the Base, built byte by byte here so that the simulator is
// checked against the layout itself and not against either program's own builder.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view text);
std::string ToText(const Bytes& bytes);
Bytes Join(const std::vector<Bytes>& parts);

// One Base packet frame around 1 to 86 payload bytes, fillers zero.
Bytes Frame(const Bytes& payload);
// A block as the updater sends it: frames of at most 86 bytes.
Bytes Framed(const Bytes& block);

Bytes PollFrame();
Bytes VersionRequest();
// The Base commands that prepare the Base, in the updater's order.
Bytes BaseCommands();
// 256 bytes that differ from page to page.
Bytes PageData(int index);
// Header, data and sum of a page as three framed writes; sumError is added to the right sum.
Bytes PageRecord(std::uint32_t offset, const Bytes& data, int sumError = 0);
Bytes PageRecord(int index);
Bytes EndMarker();
