// The devices of the ports class from SetupAPI: each one's PortName, friendly name, maker,
// first hardware id and instance id.
#include "platform/win32/Win32.h"

#include <initguid.h>

#include <devguid.h>
#include <setupapi.h>

#include "platform/PortDevices.h"
#include "platform/SerialPorts.h"
#include "platform/win32/WideText.h"

namespace platform {

namespace {

// A text property; for a list of texts (the hardware ids) its first one. Empty when it cannot
// be read.
std::string TextProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t text[512] = {};
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, nullptr, reinterpret_cast<BYTE*>(text),
                                           sizeof text - sizeof(wchar_t), nullptr))
        return std::string();
    return win32::Utf8(std::wstring(text));
}

// An FTDI adapter's LatencyTimer in the device's own key, only read; -1 when it is not there.
int LatencyTimer(HDEVINFO set, SP_DEVINFO_DATA& device) {
    HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (key == INVALID_HANDLE_VALUE) return -1;
    DWORD value = 0;
    DWORD bytes = sizeof value;
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, L"LatencyTimer", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_DWORD && value <= 255 ? static_cast<int>(value) : -1;
}

// PortName in the device's own key.
std::string PortName(HDEVINFO set, SP_DEVINFO_DATA& device) {
    HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    if (key == INVALID_HANDLE_VALUE) return std::string();
    wchar_t name[64] = {};
    DWORD bytes = sizeof name - sizeof(wchar_t);
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes);
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_SZ ? win32::Utf8(std::wstring(name)) : std::string();
}

std::string InstanceId(HDEVINFO set, SP_DEVINFO_DATA& device) {
    wchar_t id[512] = {};
    if (!SetupDiGetDeviceInstanceIdW(set, &device, id, 511, nullptr)) return std::string();
    return win32::Utf8(std::wstring(id));
}

PortDevice ReadPortDevice(HDEVINFO set, SP_DEVINFO_DATA& device) {
    PortDevice port{PortName(set, device), TextProperty(set, device, SPDRP_FRIENDLYNAME),
                    TextProperty(set, device, SPDRP_MFG), TextProperty(set, device, SPDRP_HARDWAREID),
                    InstanceId(set, device)};
    if (IsFtdiDevice(port.hardwareId)) port.latencyTimerMs = LatencyTimer(set, device);
    return port;
}

std::vector<PortDevice> ReadPortDevices() {
    std::vector<PortDevice> devices;
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE) return devices;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index)
        devices.push_back(ReadPortDevice(set, device));
    SetupDiDestroyDeviceInfoList(set);
    return devices;
}

}  // namespace

std::string SerialPortDescription(int port, const std::string&) { return DescribePortDevice(ReadPortDevices(), port); }

}  // namespace platform
