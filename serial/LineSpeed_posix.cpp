/*
 * Speeds are set and read as plain numbers through the kernel's termios2 record, which is read
 * first so that the other settings survive.
 */
#include "serial/LineSpeed_posix.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool SetLineSpeed(int fd, unsigned rate) {
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0) return false;
    settings.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    // BOTHER makes the kernel take the rates from c_ispeed and c_ospeed; the shifted copy covers
    // the input side.
    settings.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    settings.c_ispeed = rate;
    settings.c_ospeed = rate;
    return ioctl(fd, TCSETS2, &settings) == 0;
}

unsigned GetLineSpeed(int fd) {
    termios2 settings{};
    if (ioctl(fd, TCGETS2, &settings) != 0) return 0;
    return settings.c_ospeed;
}
