// CRS232 over a real pseudo-terminal, mapped to COM1 by a hand-written map entry.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "serial/LineSpeed_posix.h"
#include "serial/RS232.h"
#include "tests/serial/FakePortMap.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class PseudoTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        slavePath = ptsname(master);
        map.WriteMap("# by hand\nCOM1=" + slavePath + "\n");
    }
    void TearDown() override {
        port.Close();
        if (master >= 0) close(master);
    }

    // What the port sent, as the far end receives it.
    std::string ReadMaster(std::size_t count, int timeoutMs = 2000) {
        std::string got;
        const auto start = Clock::now();
        while (got.size() < count && MsSince(start) < timeoutMs) {
            pollfd watch{master, POLLIN, 0};
            if (poll(&watch, 1, 50) <= 0) continue;
            char block[4096];
            const ssize_t n = read(master, block, sizeof block);
            if (n > 0) got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }
    void WriteMaster(const std::string& bytes) {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    termios LineOfSlave() {
        termios line{};
        EXPECT_EQ(tcgetattr(master, &line), 0);  // the master reports its slave's settings
        return line;
    }

    FakePortMap map;
    int master = -1;
    std::string slavePath;
    CRS232 port;
};

TEST_F(PseudoTerminal, BytesGoBothWaysAndReadsNeverWait) {
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    EXPECT_EQ(port.GetPortNumber(), 1);
    port.WriteString("<W");
    const std::uint8_t poll = 0xC0;
    port.WriteFramed(&poll, 1);
    EXPECT_EQ(ReadMaster(25), std::string("<W<$:P016\x41\x8C\x11\xEE\xEE\xFF\xFF\0\0\x22\0\x46\x01\xC0\0\0", 25));

    std::uint8_t buffer[8] = {};
    auto start = Clock::now();
    EXPECT_EQ(port.Read(buffer, 8), 0);
    EXPECT_LT(MsSince(start), 100.0);

    WriteMaster("!\r\x80");
    start = Clock::now();
    port.WaitForInput(2000);
    EXPECT_LT(MsSince(start), 1000.0);
    for (int i = 0; i < 100 && port.BytesAvailable() < 3; ++i) port.WaitForInput(10);
    EXPECT_EQ(port.BytesAvailable(), 3);
    EXPECT_EQ(port.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '!');
    EXPECT_EQ(port.BytesAvailable(), 2);
    EXPECT_EQ(port.Read(buffer, 8), 2);
    EXPECT_EQ(buffer[0], '\r');
    EXPECT_EQ(buffer[1], 0x80);
}

TEST_F(PseudoTerminal, LineIsRawEightBitsWithoutFlowControl) {
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    termios line = LineOfSlave();
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B38400));
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY | ICRNL | ISTRIP), 0u);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);

    // A pseudo-terminal always reads as 8 bits without parity; stop bits and rates it keeps.
    ASSERT_TRUE(port.Open(1, 9600, 'M', 7, 2));
    line = LineOfSlave();
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B9600));
    EXPECT_NE(line.c_cflag & CSTOPB, 0u);
    port.Reconfigure(19200, 'S', '8');
    line = LineOfSlave();
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B19200));
    EXPECT_NE(line.c_cflag & CSTOPB, 0u);

    // 14400 has no constant of its own and is set by number.
    ASSERT_TRUE(port.Open(1, 14400, 'N', 8, 1));
    EXPECT_EQ(GetLineSpeed(master), 14400u);
    port.Reconfigure(38400, 'N', '8');
    EXPECT_EQ(GetLineSpeed(master), 38400u);
}

// Linux's pseudo-terminals have no modem lines; the real-drivers stage checks the same on an 8250
// (tests/update/ModemLineProbe.cpp).
TEST_F(PseudoTerminal, ModemLinesRiseOnOpenWhereThePseudoTerminalReportsThem) {
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    int lines = 0;
    if (ioctl(master, TIOCMGET, &lines) != 0) GTEST_SKIP() << "this pseudo-terminal has no modem lines";
    EXPECT_EQ(lines & (TIOCM_DTR | TIOCM_RTS), TIOCM_DTR | TIOCM_RTS);
    port.Close();
    ASSERT_EQ(ioctl(master, TIOCMGET, &lines), 0);
    EXPECT_EQ(lines & (TIOCM_DTR | TIOCM_RTS), 0);
}

TEST_F(PseudoTerminal, ASecondOpenerIsRefusedUntilThePortIsClosed) {
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    CRS232 other;
    EXPECT_FALSE(other.Open(1, 38400, 'N', 8, 1));
    EXPECT_EQ(other.GetPortNumber(), -1);
    port.Close();
    EXPECT_TRUE(other.Open(1, 38400, 'N', 8, 1));
    EXPECT_FALSE(port.Open(1, 38400, 'N', 8, 1));
    other.Close();
    EXPECT_TRUE(port.Open(1, 38400, 'N', 8, 1));
}

TEST_F(PseudoTerminal, PortsThatAreNotThereOrNotTerminalsDoNotOpen) {
    map.WriteMap("COM1=" + slavePath + "\nCOM2=" + map.AddNode("plainfile") + "\nCOM3=/dev/pts/99999\n");
    EXPECT_FALSE(port.Open(2, 38400, 'N', 8, 1));
    EXPECT_FALSE(port.Open(3, 38400, 'N', 8, 1));
    EXPECT_FALSE(port.Open(4, 38400, 'N', 8, 1));
    EXPECT_TRUE(port.Open(1, 38400, 'N', 8, 1));
}

// Far more than the driver's buffer: the write returns only when the reader has taken it all.
TEST_F(PseudoTerminal, ALongWriteCompletesWhileTheFarEndReadsInParts) {
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    std::string text;
    for (int i = 0; i < 300000; ++i) text += static_cast<char>('A' + i % 26);
    std::string received;
    std::thread reader([&] { received = ReadMaster(text.size(), 10000); });
    port.WriteString(text.c_str());
    reader.join();
    EXPECT_EQ(received.size(), text.size());
    EXPECT_TRUE(received == text);
}

TEST_F(PseudoTerminal, PurgeInputDropsWhatArrived) {
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    WriteMaster("stale");
    for (int i = 0; i < 100 && port.BytesAvailable() < 5; ++i) port.WaitForInput(10);
    ASSERT_EQ(port.BytesAvailable(), 5);
    port.PurgeInput();
    EXPECT_EQ(port.BytesAvailable(), 0);
}

// Nothing more can come from a hung-up line: the wait ends at once and says why, so that a
// caller stops waiting rather than sleeping out its limit or calling again and again.
TEST_F(PseudoTerminal, WaitingOnAHungUpLineEndsAtOnceWithTheLineLost) {
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    close(master);
    master = -1;
    const auto start = Clock::now();
    port.WaitForInput(2000);
    EXPECT_LT(MsSince(start), 1000.0);
    EXPECT_TRUE(port.IsLost());
    EXPECT_EQ(port.BytesAvailable(), 0);
}

}  // namespace

namespace {

// A hung-up line reads nothing, just like a quiet one; only the loss report tells them apart.
TEST_F(PseudoTerminal, AFarEndThatHangsUpIsReportedLostAQuietOneIsNot) {
    ASSERT_TRUE(port.Open(1, 38400, 'N', 8, 1));
    EXPECT_FALSE(port.IsLost());
    close(master);
    master = -1;
    std::uint8_t byte = 0;
    EXPECT_EQ(port.Read(&byte, 1), 0);
    EXPECT_TRUE(port.IsLost());
    port.Close();
    EXPECT_FALSE(port.IsLost());
}
}  // namespace
