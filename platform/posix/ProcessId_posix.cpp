/*
 * Gives the kernel's id of the calling process as a long.
 */
#include <unistd.h>

#include "platform/ProcessId.h"

namespace platform {

long CurrentProcessId() { return static_cast<long>(getpid()); }

}  // namespace platform
