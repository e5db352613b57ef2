// Per-user settings in the registry: HKEY_CURRENT_USER\Software\<company>\<app>\<section>,
// each value a 32-bit integer (REG_DWORD).
#include <cstdint>
#include <string>

#include "platform/Profile.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {
// Reading and writing both build their key here, so they meet at the same place.
std::wstring SectionKey(const std::string& company, const std::string& app, const std::string& section) {
    return win32::Wide("Software\\" + company + "\\" + app + "\\" + section);
}
}  // namespace

// The registry needs no settings file, so there is no path to name.
std::string ProfileFilePath(const std::string&, const std::string&) { return std::string(); }

// Every failure gives the default, so a caller cannot tell a missing value from a stored one that
// equals it.
int ReadProfileInt(const std::string& company, const std::string& app, const std::string& section,
                   const std::string& entry, int defaultValue) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionKey(company, app, section).c_str(), 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return defaultValue;
    }
    DWORD type = 0, value = 0, size = sizeof value;
    LONG status = RegQueryValueExW(key, win32::Wide(entry).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                   &size);
    RegCloseKey(key);
    // The type alone is not enough: registry data can be shorter than its type suggests, and value
    // would then be filled only in part.
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return defaultValue;
    return static_cast<int>(value);
}

bool WriteProfileInt(const std::string& company, const std::string& app, const std::string& section,
                     const std::string& entry, int value) {
    HKEY key = nullptr;
    // Opens the key or creates it with any missing parents, so the first write needs no
    // preparation. Non-volatile keys outlast a restart.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SectionKey(company, app, section).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // Negative numbers keep their bits: -1 is stored as 0xFFFFFFFF and read back as -1.
    DWORD data = static_cast<DWORD>(static_cast<std::uint32_t>(value));
    LONG status = RegSetValueExW(key, win32::Wide(entry).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                 sizeof data);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

}  // namespace platform
