/*
 * Gives the system's number of the running process as a long.
 */
#include "platform/ProcessId.h"
#include "platform/win32/Win32.h"

namespace platform {

long CurrentProcessId() { return static_cast<long>(GetCurrentProcessId()); }

}  // namespace platform
