// The Win32 half of the serial layer, on its own under Wine: the device control block built
// from the neutral line settings, the open errors by cause, the errors of a removed device, and
// a holder for a COM port.
//
//   zelt_serial_probe check      checks the block and the error tables; exit 1 on a fault
//   zelt_serial_probe hold COMn  opens the port without sharing, prints "held", keeps it 60 s
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "serial/LineSettings_win32.h"

namespace {

int g_faults = 0;

void Expect(bool holds, const char* what) {
    if (holds) return;
    std::printf("FAULT: %s\n", what);
    ++g_faults;
}

// The Base's line: 38400 baud 8N1, binary, no flow control, DTR and RTS raised.
void CheckBaseLine() {
    SerialLineSettings settings;
    settings.baudRate = 38400;
    const DCB dcb = MakeDcb(settings);
    Expect(dcb.DCBlength == 28, "DCBlength 28");
    Expect(dcb.BaudRate == 38400, "BaudRate 38400");
    Expect(dcb.fBinary == 1 && dcb.fParity == 1, "binary, parity checking on");
    Expect(dcb.fOutxCtsFlow + dcb.fOutxDsrFlow + dcb.fDsrSensitivity == 0, "no hardware flow control");
    Expect(dcb.fDtrControl == DTR_CONTROL_ENABLE && dcb.fRtsControl == RTS_CONTROL_ENABLE, "DTR and RTS raised");
    Expect(dcb.fTXContinueOnXoff == 1, "sending goes on after XOFF");
    Expect(dcb.fOutX + dcb.fInX + dcb.fErrorChar + dcb.fNull + dcb.fAbortOnError == 0, "no XON/XOFF, no replacing");
    Expect(dcb.XonLim == 100 && dcb.XoffLim == 100, "XON and XOFF limits 100");
    Expect(dcb.ByteSize == 8 && dcb.Parity == NOPARITY && dcb.StopBits == ONESTOPBIT, "8N1");
    Expect(dcb.XonChar == 0x11 && dcb.XoffChar == 0x13, "XON and XOFF characters");
    Expect(dcb.ErrorChar == static_cast<char>(0xFF) && dcb.EofChar == 0x0D && dcb.EvtChar == static_cast<char>(0xFF),
           "error, end and event characters");
}

void CheckOtherSettings() {
    SerialLineSettings settings;
    settings.baudRate = 14400;
    settings.dataBits = 7;
    settings.parity = SerialParity::Mark;
    settings.stopBits = SerialStopBits::Two;
    settings.raiseDtr = false;
    settings.raiseRts = false;
    const DCB dcb = MakeDcb(settings);
    Expect(dcb.BaudRate == 14400 && dcb.ByteSize == 7, "14400 baud, 7 bits");
    Expect(dcb.Parity == MARKPARITY && dcb.StopBits == TWOSTOPBITS, "mark parity, two stop bits");
    Expect(dcb.fDtrControl == DTR_CONTROL_DISABLE && dcb.fRtsControl == RTS_CONTROL_DISABLE, "DTR and RTS low");
    const std::pair<SerialParity, BYTE> parities[] = {{SerialParity::None, NOPARITY},
                                                      {SerialParity::Odd, ODDPARITY},
                                                      {SerialParity::Even, EVENPARITY},
                                                      {SerialParity::Space, SPACEPARITY}};
    for (const auto& [parity, code] : parities) {
        settings.parity = parity;
        Expect(MakeDcb(settings).Parity == code, "parity code");
    }
}

// A held COM port answers access denied at open; a removed one fails reads and writes.
void CheckErrorTable() {
    const std::pair<DWORD, SerialFailure> cases[] = {
        {ERROR_FILE_NOT_FOUND, SerialFailure::Missing},   {ERROR_PATH_NOT_FOUND, SerialFailure::Missing},
        {ERROR_ACCESS_DENIED, SerialFailure::Busy},       {ERROR_SHARING_VIOLATION, SerialFailure::Busy},
        {ERROR_GEN_FAILURE, SerialFailure::Other},        {ERROR_INVALID_NAME, SerialFailure::Other},
    };
    for (const auto& [error, cause] : cases) Expect(OpenFailureCause(error) == cause, "cause of an open error");
    for (DWORD error : {ERROR_ACCESS_DENIED, ERROR_BAD_COMMAND, ERROR_GEN_FAILURE, ERROR_DEV_NOT_EXIST,
                        ERROR_DEVICE_NOT_CONNECTED, ERROR_DEVICE_REMOVED, ERROR_OPERATION_ABORTED})
        Expect(DeviceGoneError(error), "a removed device's read or write error means gone");
    for (DWORD error : {DWORD(ERROR_SUCCESS), DWORD(ERROR_INVALID_PARAMETER), DWORD(ERROR_IO_PENDING),
                        DWORD(ERROR_TIMEOUT), DWORD(ERROR_INVALID_HANDLE)})
        Expect(!DeviceGoneError(error), "other read or write errors do not mean gone");
    Expect(!SystemErrorText(ERROR_ACCESS_DENIED).empty(), "the system's words for an error");
    const std::string text = SystemErrorText(ERROR_FILE_NOT_FOUND);
    Expect(!text.empty() && text.back() != '\n' && text.back() != '\r', "no line break after the system's words");
}

int Hold(const char* port) {
    const std::wstring path = L"\\\\.\\" + std::wstring(port, port + std::strlen(port));
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        std::printf("cannot open %s: error %lu\n", port, GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(60000);
    CloseHandle(handle);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) return Hold(argv[2]);
    CheckBaseLine();
    CheckOtherSettings();
    CheckErrorTable();
    std::printf("%s\n", g_faults == 0 ? "serial checks passed" : "serial checks FAILED");
    return g_faults == 0 ? 0 : 1;
}
