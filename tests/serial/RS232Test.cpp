#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "serial/RS232.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeSerialDevice.h"

namespace {

using Kind = FakeSerialEvent::Kind;

std::vector<Kind> Kinds(const FakeSerialLine& line) {
    std::vector<Kind> kinds;
    for (const FakeSerialEvent& event : line.events) kinds.push_back(event.kind);
    return kinds;
}

const SerialLineSettings& LastSettings(const FakeSerialLine& line) {
    for (auto event = line.events.rbegin(); event != line.events.rend(); ++event)
        if (event->kind == FakeSerialEvent::Configure) return event->settings;
    throw std::logic_error("nothing was configured");
}

class SerialPort : public ::testing::Test {
protected:
    FakeSerialLine line;
    ScopedFakeSerial fake{line};
    CRS232 port;
};

TEST_F(SerialPort, OpenHandsTheDriverTheBaseLineSettings) {
    ASSERT_TRUE(port.Open(3, 38400, 'N', 8, 1));
    ASSERT_EQ(Kinds(line), (std::vector<Kind>{Kind::Open, Kind::Configure}));
    EXPECT_EQ(line.events[0].port, 3);
    const SerialLineSettings& settings = LastSettings(line);
    EXPECT_EQ(settings.baudRate, 38400u);
    EXPECT_EQ(settings.dataBits, 8);
    EXPECT_EQ(settings.parity, SerialParity::None);
    EXPECT_EQ(settings.stopBits, SerialStopBits::One);
    EXPECT_TRUE(settings.raiseDtr);
    EXPECT_TRUE(settings.raiseRts);
    EXPECT_EQ(port.GetPortNumber(), 3);
}

// Open and Reconfigure know different lists of rates and letters, on purpose.
struct RateCase {
    int asked;
    std::uint32_t byOpen;
    std::uint32_t byReconfigure;
};

TEST_F(SerialPort, BaudRatesOfOpenAndReconfigure) {
    const RateCase cases[] = {
        {300, 300, 9600},       {600, 600, 9600},       {1200, 1200, 1200},     {2400, 2400, 2400},
        {4800, 4800, 4800},     {9600, 9600, 9600},     {14400, 14400, 9600},   {19200, 19200, 19200},
        {38400, 38400, 38400},  {57600, 57600, 57600},  {115200, 115200, 115200}, {250000, 9600, 9600},
        {0, 9600, 9600},        {-38400, 9600, 9600},   {110, 9600, 9600},
    };
    for (const RateCase& c : cases) {
        ASSERT_TRUE(port.Open(1, c.asked, 'N', 8, 1));
        EXPECT_EQ(LastSettings(line).baudRate, c.byOpen) << "Open at " << c.asked;
        port.Reconfigure(c.asked, 'N', '8');
        EXPECT_EQ(LastSettings(line).baudRate, c.byReconfigure) << "Reconfigure to " << c.asked;
    }
}

struct ParityCase {
    char letter;
    SerialParity byOpen;
    SerialParity byReconfigure;
};

TEST_F(SerialPort, ParityLettersOfOpenAndReconfigure) {
    const ParityCase cases[] = {
        {'N', SerialParity::None, SerialParity::None}, {'E', SerialParity::Even, SerialParity::Even},
        {'O', SerialParity::Odd, SerialParity::Odd},   {'M', SerialParity::Mark, SerialParity::None},
        {'S', SerialParity::Space, SerialParity::None}, {'e', SerialParity::None, SerialParity::None},
        {'o', SerialParity::None, SerialParity::None}, {'m', SerialParity::None, SerialParity::None},
        {'X', SerialParity::None, SerialParity::None}, {'\0', SerialParity::None, SerialParity::None},
    };
    for (const ParityCase& c : cases) {
        ASSERT_TRUE(port.Open(1, 9600, c.letter, 8, 1));
        EXPECT_EQ(LastSettings(line).parity, c.byOpen) << "Open with '" << c.letter << "'";
        port.Reconfigure(9600, 'E', '8');
        port.Reconfigure(9600, c.letter, '8');
        EXPECT_EQ(LastSettings(line).parity, c.byReconfigure) << "Reconfigure with '" << c.letter << "'";
    }
}

TEST_F(SerialPort, TwoGivesTwoStopBitsEverythingElseOne) {
    const std::pair<int, SerialStopBits> cases[] = {
        {2, SerialStopBits::Two}, {1, SerialStopBits::One}, {0, SerialStopBits::One}, {3, SerialStopBits::One}};
    for (const auto& [asked, expected] : cases) {
        ASSERT_TRUE(port.Open(1, 9600, 'N', 8, asked));
        EXPECT_EQ(LastSettings(line).stopBits, expected) << asked << " stop bits";
    }
}

TEST_F(SerialPort, ReconfigureKeepsStopBitsTakesTheSizeAsADigitThenClearsInput) {
    ASSERT_TRUE(port.Open(1, 38400, 'N', 7, 2));
    EXPECT_EQ(LastSettings(line).dataBits, 7);
    line.Queue("stale");
    line.events.clear();
    port.Reconfigure(19200, 'E', '8');
    EXPECT_EQ(Kinds(line), (std::vector<Kind>{Kind::Configure, Kind::PurgeInput}));
    const SerialLineSettings& settings = LastSettings(line);
    EXPECT_EQ(settings.baudRate, 19200u);
    EXPECT_EQ(settings.dataBits, 8);
    EXPECT_EQ(settings.stopBits, SerialStopBits::Two);
    EXPECT_TRUE(settings.raiseDtr);
    EXPECT_EQ(port.BytesAvailable(), 0);
    EXPECT_EQ(port.LineSettings().baudRate, 19200u);
}

// Records the queue sizes that Open asks the device for.
class QueueSizeDevice : public FakeSerialDevice {
public:
    QueueSizeDevice(FakeSerialLine& line, std::vector<std::uint32_t>& sizes) : FakeSerialDevice(line), m_sizes(sizes) {}
    SerialStatus Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) override {
        m_sizes = {inQueue, outQueue};
        return FakeSerialDevice::Open(port, inQueue, outQueue);
    }

private:
    std::vector<std::uint32_t>& m_sizes;
};

TEST(SerialPortQueues, OpenRequestsQueuesOf32768Bytes) {
    FakeSerialLine line;
    std::vector<std::uint32_t> sizes;
    SetSerialDeviceFactory([&] { return std::make_unique<QueueSizeDevice>(line, sizes); });
    CRS232 port;
    EXPECT_TRUE(port.Open(4, 38400, 'N', 8, 1));
    SetSerialDeviceFactory(nullptr);
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{32768, 32768}));
}

TEST_F(SerialPort, OpenOnASecondPortClosesTheFirstBeforeTrying) {
    ASSERT_TRUE(port.Open(3, 38400, 'N', 8, 1));
    ASSERT_TRUE(port.Open(5, 38400, 'N', 8, 1));
    EXPECT_EQ(Kinds(line), (std::vector<Kind>{Kind::Open, Kind::Configure, Kind::Close, Kind::Open, Kind::Configure}));
    EXPECT_EQ(line.events[3].port, 5);
    EXPECT_EQ(port.GetPortNumber(), 5);
}

TEST_F(SerialPort, ARefusedSecondPortLeavesTheObjectClosed) {
    ASSERT_TRUE(port.Open(3, 38400, 'N', 8, 1));
    line.refusedPorts = {5};
    EXPECT_FALSE(port.Open(5, 38400, 'N', 8, 1));
    EXPECT_EQ(Kinds(line), (std::vector<Kind>{Kind::Open, Kind::Configure, Kind::Close, Kind::OpenFailed}));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.GetPortNumber(), -1);
    port.Close();
    EXPECT_EQ(line.Count(Kind::Close), 1);
}

TEST_F(SerialPort, ClosingAClosedPortDoesNothing) {
    EXPECT_EQ(port.GetPortNumber(), -1);
    port.Close();
    port.PurgeAndWait(10);
    EXPECT_TRUE(line.events.empty());
    ASSERT_TRUE(port.Open(2, 9600, 'N', 8, 1));
    port.Close();
    port.Close();
    EXPECT_EQ(line.Count(Kind::Close), 1);
    EXPECT_EQ(port.GetPortNumber(), -1);
}

TEST_F(SerialPort, DestroyingTheObjectClosesItsPort) {
    {
        CRS232 other;
        ASSERT_TRUE(other.Open(6, 9600, 'N', 8, 1));
    }
    EXPECT_EQ(line.Count(Kind::Close), 1);
    EXPECT_FALSE(line.open);
}

TEST_F(SerialPort, ReadNeverWaitsAndTakesNoMoreThanAsked) {
    FakeClock clock;
    ScopedClock useClock(clock);
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(port.BytesAvailable(), 0);
    EXPECT_EQ(port.Read(buffer, 8), 0);
    line.Queue(std::vector<std::uint8_t>{0x21, 0x40, 0xD0});
    EXPECT_EQ(port.Read(buffer, 0), 0);
    EXPECT_EQ(port.BytesAvailable(), 3);
    EXPECT_EQ(port.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], 0x21);
    EXPECT_EQ(port.BytesAvailable(), 2);
    EXPECT_EQ(port.Read(buffer, 8), 2);
    EXPECT_EQ(buffer[0], 0x40);
    EXPECT_EQ(buffer[1], 0xD0);
    EXPECT_EQ(clock.waits, 0);
}

TEST_F(SerialPort, PurgeAndWaitClearsOutputThenInputThenWaits) {
    FakeClock clock(5000);
    ScopedClock useClock(clock);
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    line.events.clear();
    port.PurgeAndWait(10);
    EXPECT_EQ(Kinds(line), (std::vector<Kind>{Kind::PurgeOutput, Kind::PurgeInput}));
    EXPECT_EQ(line.events[1].tick, 5000u);
    EXPECT_EQ(clock.now, 5010u);
}

}  // namespace
