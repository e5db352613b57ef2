#pragma once
#include <string>

namespace platform {

// Hands a web address or mail link to the desktop's default program; the outcome is not checked.
void OpenWithDesktop(const std::string& target);

}  // namespace platform
