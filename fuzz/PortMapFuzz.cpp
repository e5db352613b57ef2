// The port map: COM<n>=<device> lines written by hand, read at every start and refresh.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "fuzz/FuzzFile.h"
#include "platform/PortName.h"
#include "platform/posix/PortMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No devices of this machine: only what the map says.
    std::filesystem::create_directories(FuzzFolder() + "no-sys");
    const platform::PortMapPlaces places{WriteFuzzFile("serial-ports.conf", data, size), FuzzFolder() + "no-sys/",
                                         FuzzFolder() + "no-dev/", FuzzFolder() + "no-by-id/"};
    const auto entries = platform::LoadPortMap(places);
    if (!entries) return 0;
    for (const platform::PortMapEntry& entry : *entries) {
        const int port = platform::PortNumberOfName(entry.name);
        if (port < 0 || port > platform::kHighestPortNumber || entry.name.empty() || entry.path.empty()) __builtin_trap();
    }
    return 0;
}
