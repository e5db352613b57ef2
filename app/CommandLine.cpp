#include "app/CommandLine.h"

#include <cstdlib>

void CCommandLine::ParseParam(const char* param, bool isFlag, bool /*isLast*/) {
    if (isFlag && param[0] == 'T' && param[1] != '\0') m_tracePath = param + 1;
    if (!isFlag || param[0] != 'C') return;
    int port = std::atoi(param + 1);
    if (port >= 1 && port <= 100) m_port = static_cast<std::uint8_t>(port);
}
