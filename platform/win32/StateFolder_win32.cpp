#include <cstdlib>

#include "platform/StateFolder.h"
#include "platform/win32/Win32.h"

namespace platform {

namespace {
std::string LocalAppData() {
    char buffer[MAX_PATH] = "";
    DWORD length = GetEnvironmentVariableA("LOCALAPPDATA", buffer, sizeof buffer);
    if (length == 0 || length >= sizeof buffer) return "C:\\";
    return std::string(buffer, length);
}
}  // namespace

std::string ProductStateFolder(const std::string& company, const std::string& product) {
    std::string base = LocalAppData();
    if (base.back() != '\\') base += '\\';
    return base + company + "\\" + product + "\\";
}

}  // namespace platform
