/*
 * Keeps the run as a plain pointer that is never deleted here; its owner must outlive its use.
 */
#include "platform/TerminalRun.h"

namespace platform {

namespace {
TerminalRun* g_run = nullptr;
}

void SetTerminalRun(TerminalRun* run) { g_run = run; }
TerminalRun* CurrentTerminalRun() { return g_run; }

}  // namespace platform
