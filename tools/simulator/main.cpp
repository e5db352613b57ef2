// zelt-simulator: plays the Veltaro Base, the ZQT indicator and the TQ9.1 boot loader on a
// pseudo-terminal or a serial device, for tests, benchmarks and demonstrations of the updater.

#include "Launch.h"
#include "Options.h"
#include "SelfTest.h"
#include "StopSignal.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    sim::Options options;
    std::string error;
    if (!sim::ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zelt-simulator: %s\nTry zelt-simulator --help.\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(sim::HelpText(), stdout);
        return 0;
    }
    sim::InstallStopHandlers();
    if (options.selfTest) return sim::RunSelfTest(options);
    if (!options.replayFile.empty()) return sim::RunReplay(options);
    return sim::RunSimulator(options);
}
