/*
 * Reports no top-level windows and drops every message posted.
 */
#include "platform/TopLevelWindows.h"

namespace platform {
std::vector<TopLevelWindow> TopLevelWindowsTopDown() { return {}; }
void PostWindowMessage(WindowRef, unsigned, WParam, LParam) {}
}  // namespace platform
