/*
 * Compares the bytes of a run with those expected and reports where they part. ExpectRunTraffic
 * rebuilds the whole byte stream from the page sends, then checks in the event log how the run
 * left the ready state and how it ended.
 */
#include "tests/e2e/RunTraffic.h"

#include <algorithm>

#include "tests/e2e/EndToEnd.h"

::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // The form with both ends stops at the shorter sequence, so the position may be the size of
    // one of them.
    const auto parted = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(parted.first - actual.begin());
    const auto tail = [at](const Bytes& bytes) {
        // Both ends are clamped to the size: if 5 bytes match the first 5 of 8, the actual tail is
        // empty and the expected one shows 3 bytes.
        return Hex(Bytes(bytes.begin() + static_cast<long>(std::min(at, bytes.size())),
                         bytes.begin() + static_cast<long>(std::min(at + 24, bytes.size()))));
    };
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                         << " were expected; from byte " << at << ":\n  actual   " << tail(actual)
                                         << "\n  expected " << tail(expected);
}

void ExpectRunTraffic(const std::vector<TrafficEvent>& log, const std::vector<int>& pageSends, bool endMarker) {
    const int polls = CountKind(log, "poll");
    EXPECT_TRUE(SameBytes(BytesFromPc(log), ExpectedTraffic(TestFirmware(), polls, pageSends, endMarker)));
    const int ready = FirstOfKind(log, "ready");
    // The index is added to begin() next, so -1 must stop the check here.
    ASSERT_GE(ready, 0);
    EXPECT_EQ(CountKind(std::vector<TrafficEvent>(log.begin() + ready, log.end()), "poll"), 1);
    const int last = LastFromPc(log);
    ASSERT_GE(last, 0);
    EXPECT_EQ(log[static_cast<std::size_t>(last)].kind, "raw:<W");
    EXPECT_GT(FirstOfKind(log, "hangup"), last) << "the line was not closed after \"<W\"";
}
