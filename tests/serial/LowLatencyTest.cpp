// The driver's low-latency flag through the seam in front of TIOCGSERIAL and TIOCSSERIAL: asked
// for at open in that flag alone, put back at close, and a refusal changes nothing.
#include <gtest/gtest.h>

#include <linux/serial.h>

#include <optional>
#include <string>
#include <vector>

#include "serial/LowLatency_posix.h"
#include "serial/RS232.h"
#include "tests/serial/FakePortMap.h"
#include "tests/serial/PseudoTerminalPair.h"

namespace {

constexpr int kOtherFlags = ASYNC_SKIP_TEST | ASYNC_SPD_HI;

class LowLatencyFlag : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(pty.Slave().empty());
        map.WriteMap("COM1=" + pty.Slave() + "\n");
        SetSerialFlagsDriver({[this](int, int& read) {
                                  if (!flags) return false;
                                  read = *flags;
                                  return true;
                              },
                              [this](int, int written) {
                                  writes.push_back(written);
                                  if (refuseWrites) return false;
                                  flags = written;
                                  return true;
                              }});
    }
    void TearDown() override {
        port.Close();
        SetSerialFlagsDriver({});
    }
    PseudoTerminalPair pty;
    FakePortMap map;
    CRS232 port;
    std::optional<int> flags = kOtherFlags;  // empty: the driver refuses to tell
    bool refuseWrites = false;
    std::vector<int> writes;
};

TEST_F(LowLatencyFlag, AskedAtOpenInThatFlagAloneAndPutBackAtClose) {
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    EXPECT_EQ(port.LastOpenStatus().lowLatency, LowLatencyAnswer::Accepted);
    EXPECT_EQ(writes, (std::vector<int>{kOtherFlags | ASYNC_LOW_LATENCY}));
    port.Close();
    EXPECT_EQ(writes, (std::vector<int>{kOtherFlags | ASYNC_LOW_LATENCY, kOtherFlags}));
    EXPECT_EQ(flags, kOtherFlags);
}

TEST_F(LowLatencyFlag, AlreadySetIsLeftAsItWas) {
    flags = kOtherFlags | ASYNC_LOW_LATENCY;
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    EXPECT_EQ(port.LastOpenStatus().lowLatency, LowLatencyAnswer::Accepted);
    port.Close();
    EXPECT_TRUE(writes.empty());
}

// A pseudo-terminal refuses; so may a driver that reads but will not write. The port opens all the same.
TEST_F(LowLatencyFlag, ARefusalChangesNothingAndIsNoFailure) {
    for (const bool readable : {false, true}) {
        flags = readable ? std::optional<int>(kOtherFlags) : std::nullopt;
        refuseWrites = readable;
        writes.clear();
        ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1)) << readable;
        EXPECT_EQ(port.LastOpenStatus().lowLatency, LowLatencyAnswer::Refused);
        port.Close();
        EXPECT_EQ(writes.size(), readable ? 1u : 0u) << "nothing put back after a refusal";
    }
    SetSerialFlagsDriver({});
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    EXPECT_EQ(port.LastOpenStatus().lowLatency, LowLatencyAnswer::Refused) << "the real pty driver";
}

}  // namespace
