// The termios record built from the line settings: what a real UART would be handed.
#include <gtest/gtest.h>

#include "serial/LineSettings_posix.h"

namespace {

// The record starts with the very flags that raw mode must clear. From a zeroed record, a flag
// that MakeLineSettings forgot to clear would go unnoticed.
termios Made(const SerialLineSettings& settings) {
    termios line{};
    line.c_iflag = IXON | IXOFF | ICRNL | INPCK;
    line.c_lflag = ICANON | ECHO | ISIG;
    line.c_oflag = OPOST;
    line.c_cflag = CRTSCTS | HUPCL;
    MakeLineSettings(line, settings);
    return line;
}

TEST(LineSettings, ParityLettersMapToTermiosFlagsMarkAndSpaceIncluded) {
    const std::pair<SerialParity, tcflag_t> cases[] = {
        {SerialParity::None, 0},
        {SerialParity::Even, PARENB},
        {SerialParity::Odd, PARENB | PARODD},
        {SerialParity::Mark, PARENB | PARODD | CMSPAR},
        {SerialParity::Space, PARENB | CMSPAR},
    };
    for (const auto& [parity, flags] : cases) {
        SerialLineSettings settings;
        settings.parity = parity;
        // Size, stop bits and other flags share c_cflag, so the mask keeps only the parity bits;
        // for None, all three must be off.
        EXPECT_EQ(Made(settings).c_cflag & (PARENB | PARODD | CMSPAR), flags);
    }
}

TEST(LineSettings, SizesStopBitsAndRates) {
    SerialLineSettings settings;
    settings.dataBits = 7;
    settings.stopBits = SerialStopBits::Two;
    settings.baudRate = 57600;
    termios line = Made(settings);
    // CSIZE is a field of several bits and has to be compared as a whole: on Linux CS8 includes
    // the bit of CS7.
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS7));
    EXPECT_NE(line.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(cfgetospeed(&line), static_cast<speed_t>(B57600));
    EXPECT_EQ(cfgetispeed(&line), static_cast<speed_t>(B57600));
    settings.dataBits = 8;
    settings.stopBits = SerialStopBits::One;
    // Made builds a new record each time, so nothing of the 7-bit settings carries over.
    line = Made(settings);
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(line.c_cflag & CSTOPB, 0u);
    EXPECT_TRUE(HasSpeedConstant(38400));
    // Linux termios has a B38400 but no B14400, so this rate cannot be given as a speed constant.
    EXPECT_FALSE(HasSpeedConstant(14400));
}

TEST(LineSettings, RawWithoutFlowControlAndReadsThatReturnAtOnce) {
    const termios line = Made(SerialLineSettings{});
    EXPECT_EQ(line.c_cflag & CRTSCTS, 0u);
    // CREAD turns the receiver on, and CLOCAL ignores the modem control lines, so a device without
    // carrier detect still works.
    EXPECT_EQ(line.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    // Left on, ICRNL would turn a received 0x0D into 0x0A, and IXON would take 0x11 and 0x13 as
    // flow control instead of data.
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | IXANY | ICRNL | INPCK), 0u);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(line.c_oflag & OPOST, 0u);
    // With VMIN and VTIME both zero, read returns what is there, possibly nothing, so any waiting
    // is up to the caller.
    EXPECT_EQ(line.c_cc[VMIN], 0);
    EXPECT_EQ(line.c_cc[VTIME], 0);
}

}  // namespace
