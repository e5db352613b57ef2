#include "Launch.h"
#include "Line.h"
#include "Options.h"
#include "Replay.h"
#include "TraceFile.h"
#include "TrafficLog.h"

#include <cstdio>

namespace sim {

// The trace is read whole before anything is opened: a trace that cannot be replayed ends the
// replay with status 2, and the log never replaces it.
int RunReplay(const Options& options) {
    Trace trace;
    std::string error;
    if (!ReadTraceFile(options.replayFile, {options.logFile, options.imageFile, options.pathFile}, trace, error)) {
        std::fprintf(stderr, "zelt-simulator: %s\n", error.c_str());
        return 2;
    }
    const ReplayScript script = MakeReplayScript(trace, options.replaySpeed);
    Line line;
    TrafficLog log;
    if (!OpenLine(options, line, error) || !OpenLog(options, log, error) || !PublishPath(options, line, error)) {
        std::fprintf(stderr, "zelt-simulator: %s\n", error.c_str());
        RemoveLink(options);
        return 3;
    }
    Replay replay(script, line, log);
    const int status = replay.Run();
    RemoveLink(options);
    return status;
}

}  // namespace sim
