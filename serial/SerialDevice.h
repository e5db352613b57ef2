#pragma once
// The narrow interface between CRS232 and one operating system's serial device.
// Each OS half implements it; tests put in a fake device to run the protocol without a port.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, Two };

// The line settings handed to the driver (the fields of the Win32 device control block).
struct SerialLineSettings {
    std::uint32_t DCBlength = 28;
    std::uint32_t BaudRate = 9600;
    unsigned fBinary = 1;
    unsigned fParity = 1;
    unsigned fOutxCtsFlow = 0;
    unsigned fOutxDsrFlow = 0;
    unsigned fDtrControl = 1;  // enabled: DTR raised while open
    unsigned fDsrSensitivity = 0;
    unsigned fTXContinueOnXoff = 1;
    unsigned fOutX = 0;
    unsigned fInX = 0;
    unsigned fErrorChar = 0;
    unsigned fNull = 0;
    unsigned fRtsControl = 1;  // enabled: RTS raised while open
    unsigned fAbortOnError = 0;
    std::uint16_t XonLim = 100;
    std::uint16_t XoffLim = 100;
    std::uint8_t ByteSize = 8;
    SerialParity Parity = SerialParity::None;
    SerialStopBits StopBits = SerialStopBits::One;
    char XonChar = 0x11;
    char XoffChar = 0x13;
    char ErrorChar = static_cast<char>(0xFF);
    char EofChar = 0x0D;
    char EvtChar = static_cast<char>(0xFF);
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens port COM<port> for exclusive use; false when it is missing, busy or denied.
    virtual bool Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) = 0;
    // Drops DTR, then RTS, then closes.
    virtual void Close() = 0;
    virtual void Configure(const SerialLineSettings& settings) = 0;
    // Bytes waiting in the input queue; 0 when the query fails.
    virtual int QueuedInput() = 0;
    // Never waits; bytes read, 0 when nothing is queued or the read fails.
    virtual int Read(std::uint8_t* buffer, unsigned count) = 0;
    // Blocks until the driver has taken the bytes.
    virtual void Write(const std::uint8_t* bytes, std::size_t count) = 0;
    // Returns once the bytes written have left the line, where the driver returns earlier.
    virtual void Drain() = 0;
    // True once the device is gone (hung up, unplugged, failing): nothing more will come.
    virtual bool Lost() = 0;
    virtual void PurgeInput() = 0;
    virtual void PurgeOutput() = 0;
    // Returns when input is queued or ms milliseconds have passed, without keeping a core busy.
    virtual void WaitForInput(std::uint32_t ms) = 0;
};

// The OS half: a device for this operating system.
std::unique_ptr<SerialDevice> CreateSystemSerialDevice();

// A test seam: tests put in a factory of fake devices; an empty function restores the system's.
using SerialDeviceFactory = std::function<std::unique_ptr<SerialDevice>()>;
void SetSerialDeviceFactory(SerialDeviceFactory factory);
std::unique_ptr<SerialDevice> CreateSerialDevice();
