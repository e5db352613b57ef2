/*
 * Walks the arguments for /C and -C switches and stops at the first one that names no listed port,
 * keeping the reason and the switch as typed for the refusal text. Each switch is tested for
 * digits, then for range, then against the caller's isListed, which is thus asked only about
 * numbers in range.
 */
#include "app/PortSwitch.h"

#include "platform/PortName.h"

namespace {

using platform::kHighestPortNumber;

// Only a capital C counts. A bare "/C" matches too, so it is refused as no number instead of being
// skipped.
bool IsPortSwitch(const std::string& argument) {
    return argument.size() >= 2 && (argument[0] == '/' || argument[0] == '-') && argument[1] == 'C';
}

// The number stops growing past the highest port, so a long one cannot wrap into the range.
PortSwitchProblem ProblemOf(const std::string& digits, const std::function<bool(int)>& isListed) {
    if (digits.empty()) return PortSwitchProblem::NotANumber;
    int number = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return PortSwitchProblem::NotANumber;
        // "/C1000000" reads 1, 10, 100, 1000 and stays there, while the loop goes on checking the
        // remaining characters for non-digits.
        if (number <= kHighestPortNumber) number = number * 10 + (c - '0');
    }
    if (number < 1 || number > kHighestPortNumber) return PortSwitchProblem::OutOfRange;
    return isListed(number) ? PortSwitchProblem::None : PortSwitchProblem::NoSuchPort;
}

}  // namespace

PortSwitchCheck CheckPortSwitches(const std::vector<std::string>& arguments,
                                  const std::function<bool(int port)>& isListed) {
    for (const std::string& argument : arguments) {
        if (!IsPortSwitch(argument)) continue;
        const PortSwitchProblem problem = ProblemOf(argument.substr(2), isListed);
        if (problem != PortSwitchProblem::None) return {problem, argument};
    }
    return {};
}

std::string PortSwitchRefusalText(const PortSwitchCheck& check) {
    switch (check.problem) {
        case PortSwitchProblem::None: break;
        case PortSwitchProblem::NotANumber: return "No update: " + check.typed + " is not a port number.";
        case PortSwitchProblem::NoSuchPort:
            return "No update: " + check.typed + " names no port on this computer; the serial ports are listed above.";
        case PortSwitchProblem::OutOfRange:
            return "No update: " + check.typed + " is out of range: ports are numbered 1 to " +
                   std::to_string(kHighestPortNumber) + ".";
    }
    return std::string();
}
