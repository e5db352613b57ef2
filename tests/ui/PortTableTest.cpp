/*
 * Checks that ChoosePortSlot gives the wanted port's slot, the first slot if that port is absent,
 * and -1 for an empty table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "ui/PortTable.h"

namespace {

TEST(PortTable, WantedPortMustStandInASlot) {
    const int table[22] = {2, 5, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(ChoosePortSlot(table, 9), 2);
    // Port 3 has no slot.
    EXPECT_EQ(ChoosePortSlot(table, 3), 0);
    EXPECT_EQ(ChoosePortSlot(table, -1), 0);
    int empty[22];
    std::fill(std::begin(empty), std::end(empty), -1);
    EXPECT_EQ(ChoosePortSlot(empty, -1), -1);
    EXPECT_EQ(ChoosePortSlot(empty, 4), -1);
}

}  // namespace
