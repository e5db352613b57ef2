// The serial device over the Win32 communications functions: a COM port opened without
// sharing and without overlapped operation, reads that return at once, writes that block.
#include "platform/Clock.h"
#include "platform/SerialPorts.h"
#include "platform/win32/TimerResolution.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"
#include "serial/LineSettings_win32.h"
#include "serial/SerialDevice.h"

namespace {

SerialStatus LastFailure(SerialFailure cause) {
    const DWORD error = GetLastError();
    return SerialStatus::Failed(cause, static_cast<int>(error), SystemErrorText(error));
}

class Win32SerialDevice final : public SerialDevice {
public:
    ~Win32SerialDevice() override { Close(); }

    SerialStatus Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) override;
    void Close() override;
    SerialStatus Configure(const SerialLineSettings& settings) override;
    int QueuedInput() override;
    int Read(std::uint8_t* buffer, unsigned count) override;
    SerialStatus Write(const std::uint8_t* bytes, std::size_t count) override;
    void PurgeInput() override { PurgeComm(m_port, PURGE_RXCLEAR); }
    void PurgeOutput() override { PurgeComm(m_port, PURGE_TXCLEAR); }
    void WaitForInput(std::uint32_t ms) override;
    // WriteFile returns once the driver has handed the bytes on: nothing more to wait for.
    void Drain() override {}
    LineTiming Timing() override { return {m_baudRate, true}; }
    bool Lost() override { return m_lost; }

private:
    HANDLE m_port = INVALID_HANDLE_VALUE;
    bool m_maskSet = false;
    bool m_lost = false;  // a query failed, or a read or write failed as a removed device does
    std::uint32_t m_baudRate = 0;  // as the line was set up last
};

// Reads hand back at once whatever is queued; writes have no time-out. While the port is
// open the timer resolution is raised to 1 ms, so that the waits of a run are short slices.
SerialStatus Win32SerialDevice::Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) {
    Close();
    m_port = CreateFileW(platform::win32::Wide(platform::SerialDevicePath(port)).c_str(), GENERIC_READ | GENERIC_WRITE,
                         0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_port == INVALID_HANDLE_VALUE) return LastFailure(OpenFailureCause(GetLastError()));
    platform::win32::RaiseTimerResolution();
    SetupComm(m_port, inQueue, outQueue);
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(m_port, &timeouts);
    m_maskSet = false;
    m_lost = false;
    return {};
}

// DTR first, then RTS.
void Win32SerialDevice::Close() {
    if (m_port == INVALID_HANDLE_VALUE) return;
    EscapeCommFunction(m_port, CLRDTR);
    EscapeCommFunction(m_port, CLRRTS);
    CloseHandle(m_port);
    m_port = INVALID_HANDLE_VALUE;
    platform::win32::RestoreTimerResolution();
}

// The event mask follows the first line settings, as at open; nothing waits on the events.
SerialStatus Win32SerialDevice::Configure(const SerialLineSettings& settings) {
    DCB dcb = MakeDcb(settings);
    if (!SetCommState(m_port, &dcb)) return LastFailure(SerialFailure::Other);
    m_baudRate = settings.baudRate;
    if (m_maskSet) return {};
    SetCommMask(m_port, EV_RXCHAR | EV_TXEMPTY);
    m_maskSet = true;
    return {};
}

// Driver error flags are cleared by the query and otherwise ignored.
int Win32SerialDevice::QueuedInput() {
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(m_port, &errors, &status)) {
        m_lost = true;
        return 0;
    }
    return static_cast<int>(status.cbInQue);
}

int Win32SerialDevice::Read(std::uint8_t* buffer, unsigned count) {
    DWORD got = 0;
    if (!ReadFile(m_port, buffer, count, &got, nullptr)) {
        if (DeviceGoneError(GetLastError())) m_lost = true;
        return 0;
    }
    return static_cast<int>(got);
}

// One call; the driver blocks until it has taken the bytes, and a short write is not repeated.
SerialStatus Win32SerialDevice::Write(const std::uint8_t* bytes, std::size_t count) {
    DWORD written = 0;
    if (!WriteFile(m_port, bytes, static_cast<DWORD>(count), &written, nullptr)) {
        const SerialStatus failure = LastFailure(SerialFailure::Other);
        if (DeviceGoneError(static_cast<DWORD>(failure.systemError))) m_lost = true;
        return failure;
    }
    if (written < count) return SerialStatus::Failed(SerialFailure::Other);
    return {};
}

// A port opened without overlapped operation cannot wait on its events with a time-out, so
// the queue is looked at every millisecond, sleeping in between.
void Win32SerialDevice::WaitForInput(std::uint32_t ms) {
    const std::uint32_t start = platform::GetTickCount();
    while (QueuedInput() == 0 && platform::TicksSince(start) < ms) Sleep(1);
}

}  // namespace

std::unique_ptr<SerialDevice> CreateSystemSerialDevice() { return std::make_unique<Win32SerialDevice>(); }
