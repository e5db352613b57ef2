#pragma once
// Which top-level windows belong to the companion serial test program.
#include <string_view>

// True for a title that begins with "Quendrel Portwise" or "Quendrel Serial Test Program",
// letter case ignored. Only the first 99 characters count, as the window title buffer holds.
bool IsCompanionTitle(std::string_view title);

// Asks every companion window to release COM<port>; true when one was there to ask.
bool AskCompanionToRelease(int port);
// Tells the companion windows that COM<port> is free again.
void TellCompanionPortFree(int port);
