#pragma once
// Texts the user sees, written out here as the documents give them, so tests compare the
// program's messages with them and never with the program's own builders.
#include <string>

// Appended to every failed transfer's message.
inline const std::string kWrittenClosingText =
    "\n\nFirmware update terminated.\n\n"
    "If some of the firmware file was transferred, the firmware in the Veltaro TQ9.1 Radio in ZQT Indicator "
    "may be corrupt.\n\n"
    "You should retry the firmware update procedure.\n\n"
    "If you continue to have problems, contact Quendrel Systems for support.\n"
    "     Office hours 8:00 AM - 5:00 PM CT, Mon - Fri\n"
    "     262-555-0143\n"
    "     support@quendrel.com\n"
    "     www.quendrel.com\n"
    "\n";

// The last paragraph of a failed run's box (an addition): the trace that the run left.
inline std::string WrittenTraceParagraph(const std::string& tracePath) { return "Trace of this run: " + tracePath; }
