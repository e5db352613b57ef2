// Placeholder OS services until the Win32 backend lands.
#include <cstdlib>
#include <string>

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/SerialPorts.h"
#include "platform/Shell.h"
#include "platform/TopLevelWindows.h"
#include "platform/WinApp.h"

namespace platform {
namespace {
class StubClock : public Clock {
public:
    std::uint32_t TickCount() override { return 0; }
    void Wait(std::uint32_t) override {}
};
}  // namespace
Clock& SystemClock() {
    static StubClock clock;
    return clock;
}
char PathSeparator() { return '\\'; }
std::string ProgramPath() { return std::string(); }
std::string TempFolder() { return "C:\\"; }
bool File::Open(const std::string&, Mode) { return false; }
void File::Close() {}
std::int64_t File::Read(void*, std::size_t) { return -1; }
bool File::Write(const void*, std::size_t) { return false; }
bool File::Seek(std::int64_t) { return false; }
std::int64_t File::Length() const { return -1; }
bool File::ModificationTime(std::tm&) const { return false; }
bool FileExists(const std::string&) { return false; }
void DeleteFileIfExists(const std::string&) {}
int ReadProfileInt(const std::string&, const std::string&, const std::string&, const std::string&, int d) { return d; }
bool WriteProfileInt(const std::string&, const std::string&, const std::string&, const std::string&, int) {
    return false;
}
std::optional<std::vector<std::string>> ReadInstalledSerialPortNames() { return std::nullopt; }
std::string SerialDevicePath(int) { return std::string(); }
std::vector<TopLevelWindow> TopLevelWindowsTopDown() { return {}; }
void PostWindowMessage(WindowRef, unsigned, WParam, LParam) {}
void OpenWithDesktop(const std::string&) {}
}  // namespace platform
