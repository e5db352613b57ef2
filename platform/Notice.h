#pragma once
#include <string>

namespace platform {

// Shows a text before any window exists: a message box on Windows, where a windowed program has
// no console; standard output elsewhere.
void ShowNotice(const std::string& caption, const std::string& text);

}  // namespace platform
