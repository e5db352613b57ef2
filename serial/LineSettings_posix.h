#pragma once
// The line settings as a termios record: raw bytes, no flow control of either kind, reads that
// return at once. Rates without a B<rate> constant are left at 9600 here and set by number.
#include <termios.h>

#include "serial/SerialDevice.h"

void MakeLineSettings(termios& line, const SerialLineSettings& settings);
// False for rates such as 14400 that termios has no constant for.
bool HasSpeedConstant(std::uint32_t rate);
