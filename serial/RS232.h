#pragma once
// One serial port, configured for the Base, with raw and framed writes.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "serial/SerialDevice.h"

class CRS232 {
public:
    CRS232();
    ~CRS232();
    CRS232(const CRS232&) = delete;
    CRS232& operator=(const CRS232&) = delete;

    // Wraps every device before it is opened, so that a watcher sees all its traffic.
    using DeviceWrapper = std::function<std::unique_ptr<SerialDevice>(std::unique_ptr<SerialDevice>)>;
    void SetDeviceWrapper(DeviceWrapper wrapper) { m_wrapper = std::move(wrapper); }

    bool Open(int port, int baudRate, char parity, std::uint8_t byteSize, int stopBits);
    void Close();
    void Reconfigure(int baudRate, char parity, char byteSizeDigit);
    int GetPortNumber() const;
    // The open line's speed and how its writes end; none while closed.
    LineTiming Timing() const;
    int BytesAvailable();
    int Read(std::uint8_t* buffer, unsigned maximum);
    void WriteString(const char* text);
    // True when the driver took every frame whole; false when a write failed (a device gone).
    bool WriteFramed(const std::uint8_t* bytes, int count);
    void WriteFramedString(const char* text);
    void PurgeInput();
    void PurgeAndWait(std::uint32_t ms);
    // Returns when input is queued or ms have passed; lets callers wait for a reply without spinning.
    void WaitForInput(std::uint32_t ms);

    bool IsOpen() const { return m_bOpen == 1; }
    // True once the open device has gone away.
    bool IsLost();
    const SerialLineSettings& LineSettings() const { return m_settings; }
    // Why the last Open failed; Ok after one that succeeded.
    const SerialStatus& LastOpenStatus() const { return m_openStatus; }

private:
    int m_nPort = -1;
    SerialLineSettings m_settings;
    SerialStatus m_openStatus;
    int m_bOpen = 0;
    std::unique_ptr<SerialDevice> m_hPort;
    DeviceWrapper m_wrapper;
    std::uint32_t m_dwInQueue = 0;
    std::uint32_t m_dwOutQueue = 0;
};
