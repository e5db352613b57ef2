#pragma once
// A hand-written port map in a test folder, with no devices of this machine beside it, in use
// for as long as the object lives.
#include <filesystem>
#include <string>

#include "platform/posix/PortMap.h"

class ScopedPortMap {
public:
    // text: lines COM<n>=<device path>.
    ScopedPortMap(const std::string& folder, const std::string& text) {
        std::filesystem::create_directories(folder + "portmap");
        const std::string file = folder + "portmap/serial-ports.conf";
        FILE* out = std::fopen(file.c_str(), "w");
        std::fputs(text.c_str(), out);
        std::fclose(out);
        m_places = {file, folder + "portmap/no-sys/", "/dev/", folder + "portmap/no-by-id/"};
        platform::SetPortMapPlaces(&m_places);
    }
    ~ScopedPortMap() { platform::SetPortMapPlaces(nullptr); }
    ScopedPortMap(const ScopedPortMap&) = delete;
    ScopedPortMap& operator=(const ScopedPortMap&) = delete;

private:
    platform::PortMapPlaces m_places;
};
