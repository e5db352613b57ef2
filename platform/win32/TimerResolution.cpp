#include "platform/win32/TimerResolution.h"

#include "platform/win32/SystemLibraries.h"

namespace platform::win32 {

namespace {

using TimePeriodCall = UINT(WINAPI*)(UINT);

TimePeriodCall BeginPeriod() {
    static TimePeriodCall call = SystemProcedure<TimePeriodCall>(L"winmm.dll", "timeBeginPeriod");
    return call;
}

TimePeriodCall EndPeriod() {
    static TimePeriodCall call = SystemProcedure<TimePeriodCall>(L"winmm.dll", "timeEndPeriod");
    return call;
}

}  // namespace

// Without winmm the waits still hold: they are only coarser.
void RaiseTimerResolution() {
    if (BeginPeriod() != nullptr) BeginPeriod()(1);
}

void RestoreTimerResolution() {
    if (EndPeriod() != nullptr) EndPeriod()(1);
}

}  // namespace platform::win32
