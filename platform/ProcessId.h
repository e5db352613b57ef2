#pragma once
// The operating system's number of the running process: unique among the processes running now.

namespace platform {

long CurrentProcessId();

}  // namespace platform
