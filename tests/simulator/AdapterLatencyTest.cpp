// The simulator's USB adapter: bytes wait for the timer's next tick, or go when 62 wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AdapterLatency.h"

namespace {

constexpr std::uint64_t kMs = 1000000;

TEST(AdapterLatency, BytesWaitForTheNextTickOrGoWhenTheBufferIsFull) {
    struct Case {
        const char* what;
        std::uint32_t periodMs;
        std::vector<std::uint64_t> arrivals;
        std::vector<std::uint64_t> released;
    } const cases[] = {
        {"no adapter", 0, {3 * kMs, 5 * kMs}, {3 * kMs, 5 * kMs}},
        {"one byte waits for the tick", 16, {3 * kMs}, {16 * kMs}},
        {"a byte on a tick waits for the next", 16, {16 * kMs}, {32 * kMs}},
        {"bytes of one window go together", 16, {17 * kMs, 20 * kMs, 31 * kMs}, {32 * kMs, 32 * kMs, 32 * kMs}},
        {"a later byte waits for its own tick", 1, {2 * kMs + 1, 9 * kMs}, {3 * kMs, 10 * kMs}},
    };
    for (const Case& c : cases) {
        sim::AdapterLatency adapter(c.periodMs);
        EXPECT_EQ(adapter.Release(c.arrivals), c.released) << c.what;
    }
}

TEST(AdapterLatency, SixtyTwoWaitingBytesGoAtOnceTheRestWaits) {
    std::vector<std::uint64_t> arrivals;
    for (std::uint64_t i = 0; i < 70; ++i) arrivals.push_back(kMs + i * 1000);
    sim::AdapterLatency adapter(16);
    const std::vector<std::uint64_t> released = adapter.Release(arrivals);
    for (std::size_t i = 0; i < 62; ++i) EXPECT_EQ(released[i], arrivals[61]) << i;
    for (std::size_t i = 62; i < 70; ++i) EXPECT_EQ(released[i], 16 * kMs) << i;
}

// A reply that comes before the tick joins the bytes already waiting.
TEST(AdapterLatency, TheBufferCarriesOverFromOneReplyToTheNext) {
    sim::AdapterLatency adapter(16);
    EXPECT_EQ(adapter.Release({2 * kMs}), (std::vector<std::uint64_t>{16 * kMs}));
    EXPECT_EQ(adapter.Release({10 * kMs}), (std::vector<std::uint64_t>{16 * kMs}));
    EXPECT_EQ(adapter.Release({16 * kMs + 1}), (std::vector<std::uint64_t>{32 * kMs}));
}

}  // namespace
