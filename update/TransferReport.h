#pragma once
// How far one page transfer came: returned on every exit, failures included, for the run record
// and the terminal's progress.
#include <cstdint>
#include <string>

#include "serial/SerialDevice.h"
#include "update/RunOutcome.h"

struct TransferReport {
    RunOutcome outcome;
    int pagesAccepted = 0;
    int pageCount = 0;
    int pagesResent = 0;
    std::uint32_t pagesStartTick = 0;  // when the first page went out; the pace is measured from here
    std::uint32_t resentMs = 0;        // the sends that the boot loader rejected took this long in all
    LineTiming line;                   // the line the pages went over
    std::string bootLoaderReply;       // the bytes before the version's CR, as far as they came
};
