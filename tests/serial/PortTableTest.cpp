#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/PortName.h"
#include "serial/PortTable.h"

namespace {

// The rules on their own, where the window would hide a slip.
TEST(PortTable, NamesCompareWithComOneToHundredIgnoringCase) {
    EXPECT_EQ(platform::PortNumberOfName("COM1"), 1);
    EXPECT_EQ(platform::PortNumberOfName("cOm100"), 100);
    EXPECT_EQ(platform::PortNumberOfName("COM101"), 0);
    EXPECT_EQ(platform::PortNumberOfName("COM07"), 0);
    EXPECT_EQ(platform::PortNumberOfName("COM3 "), 0);
    EXPECT_EQ(platform::PortNumberOfName("COM-3"), 0);
    EXPECT_EQ(platform::PortNumberOfName("COM+3"), 0);
    EXPECT_EQ(platform::PortNumberOfName(std::string("COM3\0", 5)), 0);
}

TEST(PortTable, WantedPortMustStandInASlot) {
    const int table[22] = {2, 5, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(ChoosePortSlot(table, 9), 2);
    EXPECT_EQ(ChoosePortSlot(table, 3), 0);
    EXPECT_EQ(ChoosePortSlot(table, -1), 0);
    int empty[22];
    std::fill(std::begin(empty), std::end(empty), -1);
    EXPECT_EQ(ChoosePortSlot(empty, -1), -1);
    EXPECT_EQ(ChoosePortSlot(empty, 4), -1);
}

}  // namespace
