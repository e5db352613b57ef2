// The settings file: an INI file that a user may edit by hand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "fuzz/FuzzFile.h"
#include "platform/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Done once per process and before the first write: fopen creates no folders, so WriteFuzzFile
    // would abort without this one.
    static const bool placed = [] {
        setenv("XDG_CONFIG_HOME", FuzzFolder().c_str(), 1);
        return std::filesystem::create_directories(FuzzFolder() + "Company");
    }();
    (void)placed;
    WriteFuzzFile("Company/App.conf", data, size);
    // Besides an ordinary name: an empty one, the bare separator and one shaped like a whole line.
    for (const char* entry : {"ComPort", "", "=", "ComPort=1"}) {
        platform::ReadProfileInt("Company", "App", "Settings", entry, -1);
        platform::ReadProfileInt("Company", "App", "", entry, -1);
    }
    return 0;
}
