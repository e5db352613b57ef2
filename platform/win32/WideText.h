#pragma once
// Text crosses into Win32 as UTF-16: the code above keeps std::string in UTF-8, and the Win32
// halves convert at their boundary, so that names outside the ANSI code page survive.
#include <string>

namespace platform::win32 {

// UTF-8 as UTF-16. Text that is no valid UTF-8 (a description file written in the system's
// ANSI code page) is read in that code page, as it always was.
std::wstring Wide(const std::string& text);

// UTF-16 as UTF-8; unpaired surrogates become U+FFFD.
std::string Utf8(const wchar_t* text, std::size_t length);
std::string Utf8(const std::wstring& text);

}  // namespace platform::win32
