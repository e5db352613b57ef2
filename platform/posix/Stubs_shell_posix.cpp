/*
 * Accepts a request to open a target and does nothing.
 */
#include "platform/Shell.h"

namespace platform {
void OpenWithDesktop(const std::string&) {}
}  // namespace platform
