#include "serial/LineSettings_win32.h"

#include "platform/win32/WideText.h"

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

}  // namespace

// Parity checking is on in the block; with no error character, bytes with a parity error pass as received.
DCB MakeDcb(const SerialLineSettings& settings) {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = settings.baudRate;
    dcb.fBinary = 1;
    dcb.fParity = 1;
    dcb.fDtrControl = settings.raiseDtr ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
    dcb.fRtsControl = settings.raiseRts ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
    dcb.fTXContinueOnXoff = 1;
    dcb.XonLim = 100;
    dcb.XoffLim = 100;
    dcb.ByteSize = settings.dataBits;
    dcb.Parity = ParityCode(settings.parity);
    dcb.StopBits = settings.stopBits == SerialStopBits::Two ? TWOSTOPBITS : ONESTOPBIT;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.ErrorChar = static_cast<char>(0xFF);
    dcb.EofChar = 0x0D;
    dcb.EvtChar = static_cast<char>(0xFF);
    return dcb;
}

SerialFailure OpenFailureCause(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return SerialFailure::Missing;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION: return SerialFailure::Busy;
        default: return SerialFailure::Other;
    }
}

// usbser answers a removed device with access denied or a device no longer connected; FTDI's
// and other vendors' drivers with a general failure, a bad command, a device that does not
// exist or was removed, or an aborted operation.
bool DeviceGoneError(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_BAD_COMMAND:
        case ERROR_GEN_FAILURE:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_DEVICE_REMOVED:
        case ERROR_OPERATION_ABORTED: return true;
        default: return false;
    }
}

std::string SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) {
        std::string number = "error ";
        number += std::to_string(error);
        return number;
    }
    std::string text = platform::win32::Utf8(buffer, length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}
