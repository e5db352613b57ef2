// The simulator's splitter of what the PC sends: raw commands, Base packet frames and noise.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/simulator/BaseStream.h"

// The first byte says how long the reads are, so that items broken across reads are tried too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t readLength = data[0] % 16 + 1;
    sim::BaseStreamSplitter splitter;
    std::vector<sim::StreamItem> items;
    for (std::size_t i = 1; i < size; ++i) {
        splitter.Feed(data[i], i, i, items);
        if (i % readLength == 0) splitter.EndOfRead(items);
    }
    splitter.EndOfRead(items);
    splitter.Flush(items);
    std::size_t bytes = 0;
    for (const sim::StreamItem& item : items) bytes += item.bytes.size();
    // Every byte sent is in exactly one item.
    if (bytes != size - 1 || splitter.HasPartial()) __builtin_trap();
    return 0;
}
