// The simulator's faults of a real line: the adapter pulled out at a chosen step, and noise.
#include <string>
#include <algorithm>
#include <vector>

#include "SimulatorFixture.h"

namespace {

struct HangUpCase {
    const char* name;
    const char* step;      // --hangup-at
    std::string received;  // everything that came back before the line went away
    int exitStatus;
};

void PrintTo(const HangUpCase& hangUp, std::ostream* out) { *out << hangUp.name; }

class SimulatorHangUp : public SimulatorTest, public ::testing::WithParamInterface<HangUpCase> {};

// A whole update is sent step by step until the line goes away; it goes away at the chosen step
// and nowhere else, after the answers that come before it.
TEST_P(SimulatorHangUp, ClosesTheLineAtTheChosenStep) {
    const HangUpCase& hangUp = GetParam();
    const std::string image = InFolder("image.bin");
    auto simulator = Start({"--once", "--ready-after", "1", "--image", image, "--hangup-at", hangUp.step});
    const std::vector<Bytes> steps = {BaseCommands(), PollFrame(),    VersionRequest(),
                                      PageRecord(0),  PageRecord(1), EndMarker()};
    std::string received;
    for (const Bytes& step : steps) {
        if (simulator->LineHungUp()) break;
        simulator->Send(step);
        received += ToText(simulator->ReceiveFor(900));
    }
    EXPECT_TRUE(simulator->LineHungUp());
    EXPECT_EQ(Quoted(received), Quoted(hangUp.received));
    EXPECT_EQ(simulator->WaitForExit(3000), hangUp.exitStatus);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SimulatorHangUp,
    ::testing::Values(HangUpCase{"Preparation", "preparation", "", 1}, HangUpCase{"Ready", "ready", kReady, 1},
                      HangUpCase{"Version", "version", kReady, 1},
                      HangUpCase{"GoAhead", "go-ahead", kReady + "KX-ZQT-1.05\r", 1},
                      HangUpCase{"Page", "page:1", kReady + kVersionLine + "!", 1},
                      HangUpCase{"EndMarker", "end-marker", kReady + kVersionLine + "!!", 0}),
    [](const ::testing::TestParamInfo<HangUpCase>& hangUp) { return std::string(hangUp.param.name); });

TEST_F(SimulatorTest, RefusesAnUnknownHangUpStep) {
    SimulatorProcess simulator({"--hangup-at", "page"});
    EXPECT_EQ(simulator.WaitForExit(3000), 2);
}

// Noise runs at line speed from the first poll until the ready byte, never holds the ready byte,
// and the exchange goes on after it as usual.
TEST_F(SimulatorTest, NoiseWhileArmedStopsAtTheReadyByte) {
    auto simulator = Start({"--ready-after", "2", "--noise-while-armed"});
    simulator->Send(BaseCommands());
    EXPECT_TRUE(simulator->ReceiveFor(300).empty()) << "noise before the first poll";
    simulator->Send(PollFrame());
    const Bytes noise = simulator->ReceiveFor(1000);
    EXPECT_GT(noise.size(), 2000u);
    EXPECT_LT(noise.size(), 5000u);
    EXPECT_EQ(std::count(noise.begin(), noise.end(), 0xD0), 0);
    simulator->Send(PollFrame());
    const Bytes tail = simulator->ReceiveFor(300);
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(tail.back(), 0xD0) << "the ready byte is the last byte";
    simulator->Send(VersionRequest());
    EXPECT_EQ(Quoted(Answer(*simulator, kVersionLine)), Quoted(kVersionLine));
}

TEST_F(SimulatorTest, NoiseDuringThePagesRunsFromTheFirstPageToTheEndMarker) {
    auto simulator = Start({"--ready-after", "1", "--noise-during-pages"});
    ReachPages(*simulator);
    EXPECT_TRUE(simulator->ReceiveFor(300).empty()) << "noise before the pages";
    simulator->Send(PageRecord(0));
    EXPECT_GT(simulator->ReceiveFor(500).size(), 1000u);
    simulator->Send(EndMarker());
    simulator->ReceiveFor(100);
    EXPECT_TRUE(simulator->ReceiveFor(300).empty()) << "noise after the end marker";
}

}  // namespace
