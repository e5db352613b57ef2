// Installed serial ports from the registry's device map: one value per port, the data its
// name (COM3).
#include <cstdio>
#include <cstring>

#include "platform/SerialPorts.h"
#include "platform/win32/Win32.h"

namespace platform {

namespace {

// The data up to its terminating zero; data without one is taken as it stands.
std::string PortNameOf(const BYTE* data, DWORD length) {
    const char* text = reinterpret_cast<const char*>(data);
    const void* zero = std::memchr(text, 0, length);
    return std::string(text, zero != nullptr ? static_cast<const char*>(zero) - text : length);
}

// Reading stops at the first value that cannot be read, also one whose name or data does not
// fit the buffers: the values after it are not listed.
std::vector<std::string> ReadPortValues(HKEY key) {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[501];
        BYTE data[51];
        DWORD nameLength = sizeof name;
        DWORD dataLength = sizeof data;
        DWORD type = 0;
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS) break;
        names.push_back(PortNameOf(data, dataLength));
    }
    return names;
}

}  // namespace

std::optional<std::vector<std::string>> ReadInstalledSerialPortNames() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Hardware\\DeviceMap\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    std::vector<std::string> names = ReadPortValues(key);
    RegCloseKey(key);
    return names;
}

std::string PortMapFilePath() { return std::string(); }

std::string SerialDevicePath(int port) {
    char path[32];
    std::snprintf(path, sizeof path, "\\\\.\\COM%d", port);
    return path;
}

}  // namespace platform
