#include "platform/StateFolder.h"
#include "platform/win32/Win32.h"
#include "platform/win32/WideText.h"

#include <shlobj.h>

namespace platform {

namespace {
// The user's own local application data folder; empty when Windows names none. Never a folder
// that other users of the machine can reach in its place.
std::string LocalAppData() {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path))) folder = win32::Utf8(path);
    CoTaskMemFree(path);
    return folder;
}
}  // namespace

std::string ProductStateFolder(const std::string& company, const std::string& product) {
    std::string base = LocalAppData();
    if (base.empty()) return std::string();
    if (base.back() != '\\') base += '\\';
    return base + company + "\\" + product + "\\";
}

}  // namespace platform
