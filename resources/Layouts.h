#pragma once
#include "platform/DialogTemplate.h"

// Layout of the update window.
const platform::DialogTemplate& UpdateWindowLayout();
// Layout of the About box.
const platform::DialogTemplate& AboutBoxLayout();
