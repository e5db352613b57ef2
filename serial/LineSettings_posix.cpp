/*
 * Line settings are translated into termios flags by small lookup functions, then laid over the
 * record the caller passes in. Bits that are not named here or by cfmakeraw keep the caller's
 * values.
 */
#include "serial/LineSettings_posix.h"

namespace {

// 0 for a rate without its own constant; those are set by number.
speed_t SpeedConstant(std::uint32_t rate) {
    switch (rate) {
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        default: return 0;
    }
}

tcflag_t CharacterSize(std::uint8_t byteSize) {
    switch (byteSize) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        // Covers 8 and every size not listed.
        default: return CS8;
    }
}

tcflag_t ParityFlags(SerialParity parity) {
    switch (parity) {
        case SerialParity::Even: return PARENB;
        case SerialParity::Odd: return PARENB | PARODD;
        // With CMSPAR the parity bit is constant: PARODD makes it 1 (mark), its absence 0 (space).
        case SerialParity::Mark: return PARENB | PARODD | CMSPAR;
        case SerialParity::Space: return PARENB | CMSPAR;
        default: return 0;
    }
}

}  // namespace

// 0 can serve as "no constant" because it is B0, the hang-up speed, and not a usable rate.
bool HasSpeedConstant(std::uint32_t rate) { return SpeedConstant(rate) != 0; }

void MakeLineSettings(termios& line, const SerialLineSettings& settings) {
    cfmakeraw(&line);
    // Bytes with a parity error are passed on as received, as the Windows driver does without an error char.
    line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    // The old bits must go first: the size is a multi-bit field, and or-ing CS7 onto a leftover
    // CS8 would still give CS8.
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    line.c_cflag |= CLOCAL | CREAD | CharacterSize(settings.dataBits) | ParityFlags(settings.parity);
    if (settings.stopBits == SerialStopBits::Two) line.c_cflag |= CSTOPB;
    // With VMIN and VTIME both 0, read returns at once with whatever is there, even nothing.
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    const speed_t speed = SpeedConstant(settings.baudRate);
    // 14400 gets 9600 for now, and the caller must set the real rate with SetLineSpeed afterwards.
    cfsetispeed(&line, speed != 0 ? speed : B9600);
    cfsetospeed(&line, speed != 0 ? speed : B9600);
}
