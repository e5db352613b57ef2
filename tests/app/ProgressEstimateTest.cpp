// What the terminal adds after the progress line.
#include <gtest/gtest.h>

#include "app/ProgressEstimate.h"

namespace {

TEST(ProgressEstimate, PercentOfPagesAcceptedAndTimeLeftAtThePaceSoFar) {
    struct Case {
        int accepted, total;
        std::uint32_t elapsedMs;
        const char* shown;
    };
    const Case cases[] = {
        {0, 157, 0, "   0%"},                       // the first page: no pace yet
        {1, 157, 130, "   1%  0:21 left"},            // 156 pages at 130 ms
        {53, 157, 7134, "   34%  0:14 left"},         // the example: page 54 of 157 being sent
        {1, 3, 5000, "   33%  0:10 left"},           // a resend made the first page slow
        {156, 157, 20280, "   99%  0:01 left"},       // the last page: 130 ms, rounded up
        {157, 157, 20410, "   100%  0:00 left"},
        {1, 5000, 1000, "   0%  1:23:19 left"},       // hours once an hour is left
        {0, 0, 0, ""},                               // no pages: nothing to add
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(ProgressEstimate(c.accepted, c.total, c.elapsedMs), c.shown);
    }
}

}  // namespace
