#pragma once

#include "Bytes.h"
#include "Protocol.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sim {

// A step of the exchange where a reply can be held back or delayed.
enum class Step { Ready, Version, GoAhead, Page };

struct StepRef {
    Step step = Step::Ready;
    int page = -1;  // Step::Page only: the page index, -1 for every page
    bool Matches(Step other, int otherPage) const;
};

// Where the line is closed on purpose, as an adapter pulled out there would close it.
enum class HangUpStep { None, Preparation, Ready, Version, GoAhead, Page, EndMarker };

struct HangUpRef {
    HangUpStep step = HangUpStep::None;
    int page = -1;  // HangUpStep::Page only
};

struct Options {
    // Where and how long
    std::string device;    // empty: make a pseudo-terminal
    std::string pathFile;  // --pty-link / --print-path: the path is written here too
    std::string link;      // --link: a symbolic link to the pseudo-terminal
    std::string imageFile;
    std::string logFile;
    bool once = false;
    bool verbose = false;
    bool selfTest = false;
    bool help = false;
    bool stopOnHangUp = false;  // the self-test's own client ends the session when it hangs up

    // The indicator
    int readyAfter = 3;
    bool readyOnKey = false;
    Bytes garbageBeforeReady;
    Bytes trailingAfterReady;

    // The boot loader and its faults
    Bytes versionText = ToBytes(kVersionText);
    bool versionNoCr = false;
    Bytes extraAfterCr;
    std::uint8_t goAhead = kAccepted;
    std::vector<StepRef> silentAt;
    std::vector<std::pair<StepRef, int>> delays;  // milliseconds
    std::map<int, int> rejects;                   // page index -> times
    std::map<int, std::uint8_t> replyBytes;       // page index -> reply byte
    HangUpRef hangUpAt;
    bool lineSpeed = false;
    std::uint32_t adapterLatencyMs = 0;  // a USB adapter's latency timer before the PC; 0: none
    std::uint32_t quietLimitMs = 250;    // a frame or command that stops arriving this long is given up

    // Replay of a recorded run: the device side comes from the trace
    std::string replayFile;
    double replaySpeed = 1.0;

    // Random bytes at full line speed, never the ready byte
    bool noiseWhileArmed = false;
    bool noiseDuringPages = false;

    bool IsSilent(Step step, int page = -1) const;
    std::uint64_t DelayNs(Step step, int page = -1) const;
    bool HangsUpAt(HangUpStep step, int page = -1) const;
};

// false with a reason for the user when the command line does not parse.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

const char* HelpText();

}  // namespace sim
