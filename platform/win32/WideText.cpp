#include "platform/win32/WideText.h"

#include "platform/win32/Win32.h"

namespace platform::win32 {

namespace {

// The UTF-16 of text in a code page; empty when the bytes are not valid in it.
std::wstring Decode(unsigned codePage, DWORD flags, const std::string& text) {
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
    if (size <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), length, wide.data(), size);
    return wide;
}

}  // namespace

std::wstring Wide(const std::string& text) {
    if (text.empty()) return std::wstring();
    std::wstring wide = Decode(CP_UTF8, MB_ERR_INVALID_CHARS, text);
    return wide.empty() ? Decode(CP_ACP, 0, text) : wide;
}

std::string Utf8(const wchar_t* text, std::size_t length) {
    const int count = static_cast<int>(length);
    if (count <= 0) return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, count, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

std::string Utf8(const std::wstring& text) { return Utf8(text.data(), text.size()); }

}  // namespace platform::win32
