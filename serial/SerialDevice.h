#pragma once
// The narrow interface between CRS232 and one operating system's serial device.
// Each OS half implements it; tests put in a fake device to run the protocol without a port.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "serial/SerialStatus.h"

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, Two };

// The line as the Base needs it, in no system's terms: each OS half builds its own record from it.
struct SerialLineSettings {
    std::uint32_t baudRate = 9600;
    std::uint8_t dataBits = 8;
    SerialParity parity = SerialParity::None;
    SerialStopBits stopBits = SerialStopBits::One;
    bool raiseDtr = true;  // held raised while the port is open
    bool raiseRts = true;
};

// How the program's writes meet the line: its speed in bits per second, 0 where it has none (a
// pseudo-terminal takes bytes as fast as they come), and whether a write returns only once its
// bytes have left the line.
struct LineTiming {
    std::uint32_t bitsPerSecond = 0;
    bool drained = false;
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;
    // Opens port COM<port> for exclusive use; a failure says why (missing, busy, denied, ...).
    virtual SerialStatus Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) = 0;
    // Drops DTR, then RTS, then closes.
    virtual void Close() = 0;
    // A driver that refuses the settings says so; modem lines that a pseudo-terminal lacks do not count.
    virtual SerialStatus Configure(const SerialLineSettings& settings) = 0;
    // Bytes waiting in the input queue; 0 when the query fails.
    virtual int QueuedInput() = 0;
    // Never waits; bytes read, 0 when nothing is queued or the read fails.
    virtual int Read(std::uint8_t* buffer, unsigned count) = 0;
    // Blocks until the driver has taken the bytes; fails when it takes fewer.
    virtual SerialStatus Write(const std::uint8_t* bytes, std::size_t count) = 0;
    // Returns once the bytes written have left the line, where the driver returns earlier.
    virtual void Drain() = 0;
    // The open line's speed and how its writes end.
    virtual LineTiming Timing() = 0;
    // True once the device is gone (hung up, unplugged, failing): nothing more will come.
    virtual bool Lost() = 0;
    virtual void PurgeInput() = 0;
    virtual void PurgeOutput() = 0;
    // Returns when input is queued, the device has gone or ms milliseconds have passed, without
    // keeping a core busy.
    virtual void WaitForInput(std::uint32_t ms) = 0;
};

// The OS half: a device for this operating system.
std::unique_ptr<SerialDevice> CreateSystemSerialDevice();

// A test seam: tests put in a factory of fake devices; an empty function restores the system's.
using SerialDeviceFactory = std::function<std::unique_ptr<SerialDevice>()>;
void SetSerialDeviceFactory(SerialDeviceFactory factory);
std::unique_ptr<SerialDevice> CreateSerialDevice();
