/*
 * Drives one serial device from open through configuration and transfers to close. Open creates
 * the device, lets the wrapper enclose it and keeps it only if the port opened, so m_hPort is set
 * exactly while m_bOpen is 1. Reads and writes on a closed port do nothing. Framed writes cut the
 * data into Base frames, send them back to back and drain once at the end.
 */
#include "serial/RS232.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "serial/BaseFrame.h"
#include "serial/WaitAtLeast.h"

namespace {

constexpr std::uint32_t kQueueSize = 32768;

// Open accepts a longer list of rates than Reconfigure; anything else runs at 9600.
std::uint32_t OpenBaudRate(int rate) {
    static constexpr int kRates[] = {300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
    return std::find(std::begin(kRates), std::end(kRates), rate) != std::end(kRates) ? static_cast<std::uint32_t>(rate)
                                                                                        : 9600u;
}

// 300, 600 and 14400 are not in this list, so a line opened at 14400 drops to 9600 when
// reconfigured with that same rate.
std::uint32_t ReconfigureBaudRate(int rate) {
    static constexpr int kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    return std::find(std::begin(kRates), std::end(kRates), rate) != std::end(kRates) ? static_cast<std::uint32_t>(rate)
                                                                                        : 9600u;
}

// Upper-case letters only; everything else is no parity.
SerialParity OpenParity(char letter) {
    switch (letter) {
        case 'E': return SerialParity::Even;
        case 'O': return SerialParity::Odd;
        case 'M': return SerialParity::Mark;
        case 'S': return SerialParity::Space;
        default: return SerialParity::None;
    }
}

// Reconfigure knows only even and odd parity.
SerialParity ReconfigureParity(char letter) {
    switch (letter) {
        case 'E': return SerialParity::Even;
        case 'O': return SerialParity::Odd;
        default: return SerialParity::None;
    }
}

}  // namespace

CRS232::CRS232() = default;

CRS232::~CRS232() { Close(); }

bool CRS232::Open(int port, int baudRate, char parity, std::uint8_t byteSize, int stopBits) {
    if (m_bOpen == 1) Close();
    m_nPort = port;
    // Starts from the defaults, so nothing from an earlier Open or Reconfigure carries over.
    m_settings = SerialLineSettings{};
    m_settings.baudRate = OpenBaudRate(baudRate);
    m_settings.parity = OpenParity(parity);
    m_settings.stopBits = stopBits == 2 ? SerialStopBits::Two : SerialStopBits::One;
    m_settings.dataBits = byteSize;
    std::unique_ptr<SerialDevice> device = CreateSerialDevice();
    if (m_wrapper) device = m_wrapper(std::move(device));
    m_openStatus = device->Open(port, kQueueSize, kQueueSize);
    // The device is still a local here: a failed open destroys it and leaves the port closed, with
    // the cause in m_openStatus.
    if (!m_openStatus.Ok()) return false;
    m_hPort = std::move(device);
    m_bOpen = 1;
    m_dwInQueue = kQueueSize;
    m_dwOutQueue = kQueueSize;
    m_hPort->Configure(m_settings);
    return true;
}

void CRS232::Close() {
    if (m_bOpen != 1) return;
    m_hPort->Close();
    m_hPort.reset();
    m_bOpen = 0;
}

// The size comes as a character: '8' - '0' gives 8. Stop bits stay as Open set them. On a closed
// port the settings are only stored, and the next Open replaces them.
void CRS232::Reconfigure(int baudRate, char parity, char byteSizeDigit) {
    m_settings.baudRate = ReconfigureBaudRate(baudRate);
    m_settings.parity = ReconfigureParity(parity);
    m_settings.dataBits = static_cast<std::uint8_t>(byteSizeDigit - '0');
    if (!m_hPort) return;
    m_hPort->Configure(m_settings);
    m_hPort->PurgeInput();
}

bool CRS232::IsLost() { return m_hPort && m_hPort->Lost(); }

// A failed Open also sets m_nPort, so the number counts only while the port is open.
int CRS232::GetPortNumber() const { return m_bOpen == 1 ? m_nPort : -1; }

LineTiming CRS232::Timing() const { return m_hPort ? m_hPort->Timing() : LineTiming{}; }

int CRS232::BytesAvailable() { return m_hPort ? m_hPort->QueuedInput() : 0; }

int CRS232::Read(std::uint8_t* buffer, unsigned maximum) {
    if (maximum == 0 || !m_hPort) return 0;
    const int queued = m_hPort->QueuedInput();
    if (queued <= 0) return 0;
    // Asks for no more than is queued: with 10 bytes queued and a maximum of 4 it requests 4, with
    // 3 queued it requests 3.
    return m_hPort->Read(buffer, std::min(static_cast<unsigned>(queued), maximum));
}

void CRS232::WriteString(const char* text) {
    if (!m_hPort) return;
    m_hPort->Write(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text));
    m_hPort->Drain();
}

bool CRS232::WriteFramed(const std::uint8_t* bytes, int count) {
    if (!m_hPort) return false;
    bool taken = true;
    // One write per frame, each right after the other; the Base takes at most 86 bytes a frame.
    while (count > 0) {
        // 200 bytes go out as frames of 86, 86 and 28.
        const int n = std::min(count, kMaxFramePayload);
        const std::vector<std::uint8_t> frame = BuildBaseFrame(bytes, n);
        // Write stands left of && so that later frames are still sent after one fails, while taken
        // stays false.
        taken = m_hPort->Write(frame.data(), frame.size()).Ok() && taken;
        bytes += n;
        count -= n;
    }
    // Once per call: the frames of one block follow each other without a pause.
    m_hPort->Drain();
    return taken;
}

// The terminating zero is not sent, and an empty string sends no frame.
void CRS232::WriteFramedString(const char* text) {
    WriteFramed(reinterpret_cast<const std::uint8_t*>(text), static_cast<int>(std::strlen(text)));
}

void CRS232::PurgeInput() {
    if (m_hPort) m_hPort->PurgeInput();
}

void CRS232::PurgeAndWait(std::uint32_t ms) {
    // A closed port returns at once without the wait, whereas WaitForInput still waits when there
    // is no device.
    if (m_bOpen == 0) return;
    m_hPort->PurgeOutput();
    m_hPort->PurgeInput();
    WaitAtLeast(ms);
}

void CRS232::WaitForInput(std::uint32_t ms) {
    if (m_hPort)
        m_hPort->WaitForInput(ms);
    else
        WaitAtLeast(ms);
}
