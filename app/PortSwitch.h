#pragma once
// The /C switch, read strictly for a run that begins by itself: nobody sees the checked port
// before it is updated, so a mistyped number must not fall back on another port.
#include <functional>
#include <string>
#include <vector>

enum class PortSwitchProblem {
    None,
    NotANumber,  // anything but digits after /C: "/C1O", "/C1x", "/C", "/C+5"
    NoSuchPort,  // a number from 1 to 100 that no listed port has
    OutOfRange,  // "/C0", "/C101"
};

struct PortSwitchCheck {
    PortSwitchProblem problem = PortSwitchProblem::None;
    std::string typed;  // the switch as it was typed, "/" or "-" included
};

// The first /C or -C switch among the arguments that does not name a listed port; None when
// every one does, or when there is none.
PortSwitchCheck CheckPortSwitches(const std::vector<std::string>& arguments,
                                  const std::function<bool(int port)>& isListed);

// Why the run does not begin, naming the switch as typed; the console escapes it as it prints.
std::string PortSwitchRefusalText(const PortSwitchCheck& check);
