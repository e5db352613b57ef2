// The serial device over the Win32 communications functions: a COM port opened without
// sharing and without overlapped operation, reads that return at once, writes that block.
#include "platform/Clock.h"
#include "platform/SerialPorts.h"
#include "platform/win32/TimerResolution.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"
#include "serial/SerialDevice.h"

namespace {

BYTE ParityCode(SerialParity parity) {
    switch (parity) {
        case SerialParity::Odd: return ODDPARITY;
        case SerialParity::Even: return EVENPARITY;
        case SerialParity::Mark: return MARKPARITY;
        case SerialParity::Space: return SPACEPARITY;
        case SerialParity::None: return NOPARITY;
    }
    return NOPARITY;
}

DCB MakeDcb(const SerialLineSettings& settings) {
    DCB dcb{};
    dcb.DCBlength = settings.DCBlength;
    dcb.BaudRate = settings.BaudRate;
    dcb.fBinary = settings.fBinary & 1u;
    dcb.fParity = settings.fParity & 1u;
    dcb.fOutxCtsFlow = settings.fOutxCtsFlow & 1u;
    dcb.fOutxDsrFlow = settings.fOutxDsrFlow & 1u;
    dcb.fDtrControl = settings.fDtrControl & 3u;
    dcb.fDsrSensitivity = settings.fDsrSensitivity & 1u;
    dcb.fTXContinueOnXoff = settings.fTXContinueOnXoff & 1u;
    dcb.fOutX = settings.fOutX & 1u;
    dcb.fInX = settings.fInX & 1u;
    dcb.fErrorChar = settings.fErrorChar & 1u;
    dcb.fNull = settings.fNull & 1u;
    dcb.fRtsControl = settings.fRtsControl & 3u;
    dcb.fAbortOnError = settings.fAbortOnError & 1u;
    dcb.XonLim = settings.XonLim;
    dcb.XoffLim = settings.XoffLim;
    dcb.ByteSize = settings.ByteSize;
    dcb.Parity = ParityCode(settings.Parity);
    dcb.StopBits = settings.StopBits == SerialStopBits::Two ? TWOSTOPBITS : ONESTOPBIT;
    dcb.XonChar = settings.XonChar;
    dcb.XoffChar = settings.XoffChar;
    dcb.ErrorChar = settings.ErrorChar;
    dcb.EofChar = settings.EofChar;
    dcb.EvtChar = settings.EvtChar;
    return dcb;
}

class Win32SerialDevice final : public SerialDevice {
public:
    ~Win32SerialDevice() override { Close(); }

    bool Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) override;
    void Close() override;
    void Configure(const SerialLineSettings& settings) override;
    int QueuedInput() override;
    int Read(std::uint8_t* buffer, unsigned count) override;
    void Write(const std::uint8_t* bytes, std::size_t count) override;
    void PurgeInput() override { PurgeComm(m_port, PURGE_RXCLEAR); }
    void PurgeOutput() override { PurgeComm(m_port, PURGE_TXCLEAR); }
    void WaitForInput(std::uint32_t ms) override;
    // WriteFile returns once the driver has handed the bytes on: nothing more to wait for.
    void Drain() override {}
    bool Lost() override { return m_lost; }

private:
    HANDLE m_port = INVALID_HANDLE_VALUE;
    bool m_maskSet = false;
    bool m_lost = false;  // a query or read failed: the device was removed
};

// Reads hand back at once whatever is queued; writes have no time-out. While the port is
// open the timer resolution is raised to 1 ms, so that the waits of a run are short slices.
bool Win32SerialDevice::Open(int port, std::uint32_t inQueue, std::uint32_t outQueue) {
    Close();
    m_port = CreateFileW(platform::win32::Wide(platform::SerialDevicePath(port)).c_str(), GENERIC_READ | GENERIC_WRITE,
                         0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (m_port == INVALID_HANDLE_VALUE) return false;
    platform::win32::RaiseTimerResolution();
    SetupComm(m_port, inQueue, outQueue);
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(m_port, &timeouts);
    m_maskSet = false;
    m_lost = false;
    return true;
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
void Win32SerialDevice::Configure(const SerialLineSettings& settings) {
    DCB dcb = MakeDcb(settings);
    SetCommState(m_port, &dcb);
    if (m_maskSet) return;
    SetCommMask(m_port, EV_RXCHAR | EV_TXEMPTY);
    m_maskSet = true;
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
        m_lost = true;
        return 0;
    }
    return static_cast<int>(got);
}

// One call; the driver blocks until it has taken the bytes, and a short write is not repeated.
void Win32SerialDevice::Write(const std::uint8_t* bytes, std::size_t count) {
    DWORD written = 0;
    WriteFile(m_port, bytes, static_cast<DWORD>(count), &written, nullptr);
}

// A port opened without overlapped operation cannot wait on its events with a time-out, so
// the queue is looked at every millisecond, sleeping in between.
void Win32SerialDevice::WaitForInput(std::uint32_t ms) {
    const std::uint32_t start = platform::GetTickCount();
    while (QueuedInput() == 0 && platform::TicksSince(start) < ms) Sleep(1);
}

}  // namespace

std::unique_ptr<SerialDevice> CreateSystemSerialDevice() { return std::make_unique<Win32SerialDevice>(); }
