/*
 * Runs the simulator on the calling thread and its test client on a second one, joined by one
 * line, then compares what both ends saw. The result is an exit status: 0 for a pass, 1 for a
 * failed check, 3 when the line or the log could not be opened.
 */
#include "SelfTest.h"

#include "Launch.h"
#include "Line.h"
#include "Options.h"
#include "SelfTestClient.h"
#include "Simulator.h"
#include "TrafficLog.h"

#include <cstdio>
#include <thread>

namespace sim {

namespace {

// Starts from the defaults so that no other given option changes the exchange the client expects.
// once and stopOnHangUp let Run return without a signal.
Options SelfTestOptions(const Options& given) {
    Options options;
    options.logFile = given.logFile;
    options.imageFile = given.imageFile;
    options.lineSpeed = given.lineSpeed;
    options.selfTest = true;
    options.once = true;
    options.stopOnHangUp = true;
    return options;
}

int Report(bool passed, const char* what) {
    std::printf("self-test %s: %s\n", passed ? "passed" : "FAILED", what);
    return passed ? 0 : 1;
}

}  // namespace

int RunSelfTest(const Options& given) {
    const Options options = SelfTestOptions(given);
    Line line;
    TrafficLog log;
    std::string error;
    if (!OpenLine(options, line, error) || !OpenLog(options, log, error)) {
        std::fprintf(stderr, "zelt-simulator: %s\n", error.c_str());
        return 3;
    }
    std::printf("self-test on %s\n", line.Path().c_str());
    SelfTestClient client(line.Path());
    std::thread clientThread([&client] { client.Run(); });
    Simulator simulator(options, line, log);
    const int status = simulator.Run();
    // The client's result and image are plain members written by its thread, so they may be read
    // only after the join.
    clientThread.join();
    if (!client.Passed()) return Report(false, "the client did not get the answers it expected");
    if (status != 0) return Report(false, "the simulator received no complete image");
    if (simulator.LastImage() != client.Image()) return Report(false, "the image differs from what was sent");
    return Report(true, "2 pages sent, one page resent after a wrong sum, image received intact");
}

}  // namespace sim
