#pragma once
// The system timer's resolution, raised to 1 ms while short sleeps are needed. winmm is no
// KnownDLL, so it is loaded from System32 at the first use rather than imported.

namespace platform::win32 {

void RaiseTimerResolution();
// Undoes one RaiseTimerResolution.
void RestoreTimerResolution();

}  // namespace platform::win32
