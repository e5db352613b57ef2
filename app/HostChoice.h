#pragma once
// Where the program shows its window: on the desktop or in the terminal it was started from.
#include "platform/Application.h"

// ZELT_UPDATE_HOST=terminal or =window decides; without it the terminal is used where there
// is no display.
platform::HostKind ChooseHost();
