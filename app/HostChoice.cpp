/*
 * An exact lower-case word in the environment variable decides the host; when it is unset or holds
 * anything else, the display check does.
 */
#include "app/HostChoice.h"

#include <cstdlib>
#include <string>

namespace {
constexpr const char* kHostVariable = "ZELT_UPDATE_HOST";
}  // namespace

platform::HostKind ChooseHost() {
    const char* value = std::getenv(kHostVariable);
    const std::string host = value != nullptr ? value : "";
    if (host == "terminal") return platform::HostKind::Terminal;
    if (host == "window") return platform::HostKind::Window;
    return platform::DisplayAvailable() ? platform::HostKind::Window : platform::HostKind::Terminal;
}
