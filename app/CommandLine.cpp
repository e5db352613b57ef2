#include "app/CommandLine.h"

#include <cctype>

#include "platform/PortName.h"

namespace {

using platform::kHighestPortNumber;

// The number as atoi reads it (leading blanks, a sign, digits up to the first non-digit), except
// that it stops growing past the highest port: a long number must not wrap into the range.
int PortNumber(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int number = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        if (number <= kHighestPortNumber) number = number * 10 + (*text - '0');
    }
    return negative ? -number : number;
}

}  // namespace

void CCommandLine::ParseParam(const char* param, bool isFlag, bool /*isLast*/) {
    if (isFlag && param[0] == 'T' && param[1] != '\0') m_tracePath = param + 1;
    if (!isFlag || param[0] != 'C') return;
    int port = PortNumber(param + 1);
    if (port >= 1 && port <= kHighestPortNumber) m_port = static_cast<std::uint8_t>(port);
}
