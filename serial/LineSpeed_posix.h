#pragma once
// Line speeds by number, for rates that have no B<rate> constant (14400).
// Kept apart because the kernel's termios2 record cannot share a file with <termios.h>.

// Sets input and output speed of the open tty to rate; false when the driver refuses.
bool SetLineSpeed(int fd, unsigned rate);
// The output speed the driver holds, in bits per second; 0 when it cannot be read.
unsigned GetLineSpeed(int fd);
