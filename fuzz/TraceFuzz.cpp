// The simulator's reader of the updater's traces, and the replay it makes of them: a trace is a
// file from a customer's machine, so any bytes may come.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/simulator/ReplayScript.h"
#include "tools/simulator/TraceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sim::Trace trace;
    std::string error;
    if (!sim::ParseTrace(text, trace, error)) {
        // A refusal names its line.
        if (error.empty() || (error != "the trace is empty" && error.rfind("line ", 0) != 0)) __builtin_trap();
        return 0;
    }
    // The slowest and the fastest speed too: no delay may overflow or be cast out of range.
    for (const double speed : {1.0, 0.01, 1000.0}) {
        const sim::ReplayScript script = sim::MakeReplayScript(trace, speed);
        if (script.comparedWrites > script.writes.size()) __builtin_trap();
        for (const sim::ReplayAction& action : script.actions)
            if (action.afterWrites > script.comparedWrites) __builtin_trap();
    }
    return 0;
}
