#include <gtest/gtest.h>

#include <string>

#include "platform/PortName.h"

namespace {

// The one parser of port names, on its own, where the window would hide a slip.
TEST(PortName, NamesCompareWithComOneToHundredIgnoringCase) {
    EXPECT_EQ(platform::PortNumberOfName("COM1"), 1);
    EXPECT_EQ(platform::PortNumberOfName("cOm100"), 100);
    EXPECT_EQ(platform::PortNumberOfName("COM101"), 0);
    EXPECT_EQ(platform::PortNumberOfName("COM07"), 0);
    EXPECT_EQ(platform::PortNumberOfName("COM3 "), 0);
    EXPECT_EQ(platform::PortNumberOfName("COM-3"), 0);
    EXPECT_EQ(platform::PortNumberOfName("COM+3"), 0);
    EXPECT_EQ(platform::PortNumberOfName(std::string("COM3\0", 5)), 0);
}

}  // namespace
