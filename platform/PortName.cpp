/*
 * Turns a COM name into its number, with 0 for a refused name.
 */
#include "platform/PortName.h"

namespace platform {

int PortNumberOfName(const std::string& name) {
    // At most three digits get through, so port cannot overflow: COM999 gives 999, then 0.
    if (name.size() < 4 || name.size() > 6 || name[3] == '0') return 0;
    int port = 0;
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char c = name[at];
        if (at < 3 && (c | 0x20) != "com"[at]) return 0;
        if (at >= 3 && (c < '0' || c > '9')) return 0;
        if (at >= 3) port = port * 10 + (c - '0');
    }
    return port <= kHighestPortNumber ? port : 0;
}

}  // namespace platform
