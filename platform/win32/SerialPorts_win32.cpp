// Installed serial ports from the registry's device map: one value per port, the data its
// name (COM3).
#include <cstdio>

#include "platform/SerialPorts.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

// The data up to its terminating zero; data without one is taken as it stands.
std::string PortNameOf(const wchar_t* data, DWORD bytes) {
    const std::size_t length = bytes / sizeof(wchar_t);
    std::size_t end = 0;
    while (end < length && data[end] != L'\0') ++end;
    return win32::Utf8(data, end);
}

// Reading stops at the first value that cannot be read, also one whose name or data does not
// fit the buffers: the values after it are not listed.
std::vector<std::string> ReadPortValues(HKEY key) {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[501];
        wchar_t data[51];
        DWORD nameLength = 501;
        DWORD dataBytes = sizeof data;
        DWORD type = 0;
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data),
                          &dataBytes) != ERROR_SUCCESS) {
            break;
        }
        names.push_back(PortNameOf(data, dataBytes));
    }
    return names;
}

}  // namespace

std::optional<std::vector<std::string>> ReadInstalledSerialPortNames() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Hardware\\DeviceMap\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<std::string> names = ReadPortValues(key);
    RegCloseKey(key);
    return names;
}

std::string PortMapFilePath() { return std::string(); }

std::string PortMapReadProblem() { return std::string(); }

void PlaceSerialPortList(const std::string&) {}

std::string SerialDevicePath(int port) {
    char path[32];
    std::snprintf(path, sizeof path, "\\\\.\\COM%d", port);
    return path;
}

}  // namespace platform
