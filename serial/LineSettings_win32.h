#pragma once
// The line settings as a Win32 device control block, the open errors of a COM port by cause
// and the errors of a removed one.
#include "platform/win32/Win32.h"
#include "serial/SerialDevice.h"

// Binary, no flow control of either kind, DTR and RTS raised as the settings wish.
DCB MakeDcb(const SerialLineSettings& settings);
// The cause behind a CreateFile error on a COM port: a held port answers access denied.
SerialFailure OpenFailureCause(DWORD error);
// True for the errors with which ReadFile and WriteFile fail on a COM port whose device was
// removed (a USB adapter pulled out): the port will not come back under this handle.
bool DeviceGoneError(DWORD error);
// The system's own words for an error, without the line break it ends in.
std::string SystemErrorText(DWORD error);
