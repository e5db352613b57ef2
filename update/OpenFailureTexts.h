#pragma once
// Why a port could not be opened, in one or two sentences with what to do; shown after a blank
// line below the open-failure message.
#include <string>

#include "serial/SerialStatus.h"

// devicePath is the device the port stood for; empty when the last listing had none.
// canRefreshPorts: the user can press Refresh Serial Ports (a window), else only start again.
std::string OpenFailureCauseText(const SerialStatus& status, const std::string& devicePath, bool canRefreshPorts = true);
