// Whole updates against the simulator at 38400 baud pace: how close the program comes to the
// floor set by the line and the protocol's waits, and what it costs in CPU and memory.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/ProgramSide.h"
#include "bench/Simulator.h"
#include "bench/TrafficAnalysis.h"
#include "bench/UpdateChild.h"
#include "update/LineFloor.h"
#include "update/Protocol.h"

namespace {

// One finished run seen from three sides: the child process (time, CPU, memory, success), the
// simulator's traffic log, and the program's own record of its waits.
struct Row {
    std::string label;
    int sizeKb;
    ChildResult child;
    TrafficFigures traffic;
    ProgramSideFigures program;
};

// Goes up two levels from the real path of the running executable, so the working directory does
// not matter: x/bench/y leads to x/tools/simulator/zelt-simulator. It relies on Linux's /proc.
std::string SimulatorProgram() {
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    return (self.parent_path().parent_path() / "tools/simulator/zelt-simulator").string();
}

void WriteFirmware(const std::string& folder, int bytes) {
    std::ofstream(folder + "Veltaro_TQ91_OBQ_ZQT.txt") << "bench\nfw.bin\n";
    std::ofstream out(folder + "fw.bin", std::ios::binary);
    // A fixed seed gives every run of one size the same image, so the runs stay comparable.
    // Unsigned arithmetic wraps by definition, and the top byte is taken because the low bits of
    // such a generator repeat after short periods.
    std::uint32_t state = 0x2545F491;
    for (int i = 0; i < bytes; ++i) {
        state = state * 1664525u + 1013904223u;
        out.put(static_cast<char>(state >> 24));
    }
}

// Makes one complete update in a fresh folder of its own: firmware, temp and config are laid out
// first, then the simulator starts, then the program runs in a child process. The logs are
// analysed after both, and the folder goes last because the logs lie in it. A setup failure ends
// the whole benchmark with status 2.
Row RunOne(const std::string& simulator, const std::string& label, int sizeKb, WaitKind wait, HostKind host,
           bool tracing = true, int adapterLatencyMs = 0) {
    std::string folder = std::filesystem::temp_directory_path() / ("zelt-bench-XXXXXX");
    // mkdtemp replaces the six X's in place and needs them at the very end of the string, so the
    // slash is added only afterwards.
    if (mkdtemp(folder.data()) == nullptr) std::exit(2);
    folder += "/";
    std::filesystem::create_directories(folder + "program");
    std::filesystem::create_directories(folder + "temp");
    std::filesystem::create_directories(folder + "config/Quendrel Systems");
    // create_directories leaves the mode to the umask; this narrows the child's temp folder to its
    // owner.
    chmod((folder + "temp").c_str(), 0700);
    WriteFirmware(folder + "program/", sizeKb * 1024);
    // Maps COM1 to the path "base" inside this run's folder. The child gets the config folder
    // below, so its port list belongs to this run alone.
    std::ofstream(folder + "config/Quendrel Systems/serial-ports.conf") << "COM1=" << folder << "base\n";
    SimulatorProcess process;
    Row row{label, sizeKb, {}, {}, {}};
    if (!process.Start(simulator, folder, adapterLatencyMs)) {
        std::fprintf(stderr, "the simulator did not start (%s)\n", simulator.c_str());
        std::exit(2);
    }
    row.child = RunUpdateInChild(
        {folder + "program/", folder + "temp/", folder + "config", wait, host, folder + "program-side.txt", tracing});
    // The simulator is finished before its traffic log is read in the next steps.
    process.Finish(3000);
    row.traffic = AnalyseTraffic(folder + "traffic.log");
    row.program = AnalyseProgramSide(folder + "program-side.txt", folder + "traffic.log");
    // Only the variable's presence counts: any value keeps the folder and its logs for a closer
    // look.
    if (std::getenv("ZELT_BENCH_KEEP") == nullptr) std::filesystem::remove_all(folder);
    else std::printf("(kept %s)\n", folder.c_str());
    return row;
}

// The simulator paces a pseudo-terminal as a 38400 baud line would, and the program's writes to
// a pseudo-terminal return at once: the floor of undrained writes at that speed.
double PacedPageFloorMs() { return PageLeastMs(LineTiming{kLineBaud, false}); }

void PrintRow(const Row& r) {
    // The least transfer time the line allows for this many pages. The printed ratio divides the
    // measured transfer by it, so 1.000 would be line speed; without pages the ratio is printed as
    // 0.
    const double floor = r.traffic.pages * PacedPageFloorMs();
    const double overhead = r.program.overheadPerPageMs;
    const double gap = r.program.minGapMs;
    // The shortest of the three gaps within and between pages as the traffic log has them, printed
    // beside the program's own figure so that the two views can be compared.
    const double seenGap = std::min({r.traffic.minHeaderToData, r.traffic.minDataToSum, r.traffic.minReplyToHeader});
    std::printf("%-22s %5d %5d %8.0f %8.0f %8.0f %6.3f %8.3f %7.0f %6.1f%% %7ld %8.3f %8.3f  %s\n", r.label.c_str(),
                r.sizeKb, r.traffic.pages, r.child.wallMs, r.traffic.transferMs, floor,
                floor > 0 ? r.traffic.transferMs / floor : 0, overhead, r.child.cpuMs,
                100.0 * r.child.cpuMs / r.child.wallMs, r.child.peakKb, gap, seenGap, r.child.succeeded ? "ok" : "FAILED");
}

// What a USB adapter's latency timer costs: each page waits for its one-byte answer, which the
// adapter holds until its timer ticks. Measured against the same run without the adapter.
void PrintAdapterRows(const std::vector<Row>& adapters, const Row& direct) {
    std::printf("\nA USB adapter's latency timer (simulator --adapter-latency), %d KiB:\n", direct.sizeKb);
    // The page time without the adapter is the baseline: if it were 100 ms, an adapter run at 116
    // ms a page would show +16.00 ms for the timer.
    const double directPage = direct.traffic.transferMs / direct.traffic.pages;
    for (const Row& r : adapters) {
        const double page = r.traffic.pages > 0 ? r.traffic.transferMs / r.traffic.pages : 0;
        std::printf("  %-22s %7.2f ms a page, %+6.2f ms a page for the timer, %.3f x the line's floor  %s\n",
                    r.label.c_str(), page, page - directPage, page / PacedPageFloorMs(), r.child.succeeded ? "ok" : "FAILED");
    }
}

// Prints the verdict and hands it back, so that callers can fold it into an overall result.
bool Judge(const char* what, bool met) {
    std::printf("  %-70s %s\n", what, met ? "met" : "NOT MET");
    return met;
}

double CpuShare(const Row& r) { return 100.0 * r.child.cpuMs / r.child.wallMs; }

// Each traced run against the untraced run of the same size, made right before it.
bool JudgeTracing(const std::vector<Row>& traced, const std::vector<Row>& untraced) {
    // The differences can be negative when tracing happens to measure better, so the maxima start
    // far below zero; starting at 0 would hide that.
    double overhead = -1e9, cpu = -1e9, overshoot = -1e9;
    // Pairs the runs by index, so both vectors must be filled in the same order of sizes.
    for (std::size_t i = 0; i < traced.size() && i < untraced.size(); ++i) {
        overhead = std::max(overhead, traced[i].program.overheadPerPageMs - untraced[i].program.overheadPerPageMs);
        cpu = std::max(cpu, CpuShare(traced[i]) - CpuShare(untraced[i]));
        overshoot = std::max(overshoot, traced[i].program.maxOvershootMs - untraced[i].program.maxOvershootMs);
    }
    std::printf("\nTracing, against the same runs without it (worst of the sizes):\n");
    char text[160];
    std::snprintf(text, sizeof text, "overhead per page at most 0.1 ms worse (%+.3f ms)", overhead);
    bool all = Judge(text, overhead <= 0.1);
    std::snprintf(text, sizeof text, "CPU/wall at most 0.2 points worse (%+.2f points)", cpu);
    // Judge stands before "&& all" so that this line is printed even after an earlier target was
    // missed; the other way round, the short circuit would skip it.
    all = Judge(text, cpu <= 0.2) && all;
    std::snprintf(text, sizeof text, "no 20 ms wait overshoots more (longest overshoot %+.3f ms)", overshoot);
    return Judge(text, overshoot <= 0.0) && all;
}

}  // namespace

// Runs and prints all the updates first, then judges the targets. The exit status is 0 only when
// every target is met and 1 otherwise, so a script can rely on it.
int main(int argc, char** argv) {
    bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    // Both lists hold 32 KiB in second place; the adapter comparison below takes product[1] as its
    // direct run of the same size.
    std::vector<int> sizes = quick ? std::vector<int>{4, 32} : std::vector<int>{4, 32, 128};
    std::string simulator = SimulatorProgram();
    std::printf("Whole updates at 38400 baud pace (simulator --line-speed); page floor %.2f ms\n\n", PacedPageFloorMs());
    std::printf("%-22s %5s %5s %8s %8s %8s %6s %8s %7s %7s %7s %8s %8s\n", "run", "KiB", "pages", "wall ms",
                "xfer ms", "floor ms", "ratio", "ovh/page", "cpu ms", "cpu", "peak KB", "min gap", "seen gap");
    std::vector<Row> product, spinning, untraced;
    for (int size : sizes) {
        // The spinning wait is there for comparison in the table only; no target is judged on it.
        spinning.push_back(RunOne(simulator, "spinning wait", size, WaitKind::Spinning, HostKind::Terminal));
        PrintRow(spinning.back());
        untraced.push_back(RunOne(simulator, "product, no trace", size, WaitKind::Product, HostKind::Terminal, false));
        PrintRow(untraced.back());
        product.push_back(RunOne(simulator, "product, terminal", size, WaitKind::Product, HostKind::Terminal));
        PrintRow(product.back());
    }
    Row qt = RunOne(simulator, "product, Qt offscreen", 32, WaitKind::Product, HostKind::QtOffscreen);
    PrintRow(qt);
    std::vector<Row> adapters;
    // These runs use 32 KiB like product[1], so the page times differ by the adapter's timer and
    // not by the image size.
    for (const int ms : {16, 1}) {
        adapters.push_back(RunOne(simulator, "adapter timer " + std::to_string(ms) + " ms", 32, WaitKind::Product,
                                  HostKind::Terminal, true, ms));
        PrintRow(adapters.back());
    }

    PrintAdapterRows(adapters, product[1]);
    std::printf("\nOverhead per page, split: past the three 20 ms waits / picking up the reply\n");
    for (const Row& r : product)
        std::printf("  %-22s %4d KiB  %.3f / %.3f ms\n", r.label.c_str(), r.sizeKb, r.program.pastWaitsPerPageMs,
                    r.program.pickUpPerPageMs);
    std::printf("  %-22s %4d KiB  %.3f / %.3f ms\n", qt.label.c_str(), qt.sizeKb, qt.program.pastWaitsPerPageMs,
                qt.program.pickUpPerPageMs);
    std::printf("\nLongest overshoot of a 20 ms wait\n");
    for (std::size_t i = 0; i < product.size(); ++i)
        std::printf("  %4d KiB  traced %.3f ms, untraced %.3f ms\n", product[i].sizeKb,
                    product[i].program.maxOvershootMs, untraced[i].program.maxOvershootMs);
    std::printf("\nTargets (the product's runs):\n");
    bool all = true;
    // Maxima start at 0 and minima far above any expected figure, so the first run replaces them.
    // Each target is then judged on the worst of the product's runs.
    double worstOverhead = 0, worstCpu = 0, minGap = 1e9, minPrep = 1e9, minStop = 1e9;
    long minPeak = 1L << 40, maxPeak = 0;
    for (const Row& r : product) {
        // Nothing is printed here, so the short circuit does no harm. After the loop "all" stands
        // for this one condition, which is why it can be passed to the first Judge as its result.
        all = all && r.child.succeeded && r.traffic.complete;
        worstOverhead = std::max(worstOverhead, r.program.overheadPerPageMs);
        worstCpu = std::max(worstCpu, 100.0 * r.child.cpuMs / r.child.wallMs);
        minGap = std::min(minGap, r.program.minGapMs);
        minPrep = std::min(minPrep, r.program.minPreparationExcessMs);
        minStop = std::min(minStop, r.traffic.stopToHangUp);
        minPeak = std::min(minPeak, r.child.peakKb);
        maxPeak = std::max(maxPeak, r.child.peakKb);
    }
    char text[160];
    std::snprintf(text, sizeof text, "every update succeeded and the image was received whole");
    all = Judge(text, all) && all;
    std::snprintf(text, sizeof text, "overhead per page under 1 ms (worst %.2f ms)", worstOverhead);
    all = Judge(text, worstOverhead < 1.0) && all;
    std::snprintf(text, sizeof text, "CPU/wall under 3%% (worst %.2f%%)", worstCpu);
    all = Judge(text, worstCpu < 3.0) && all;
    std::snprintf(text, sizeof text, "memory flat as the image grows (peak %ld..%ld KB)", minPeak, maxPeak);
    // Compares the smallest and the largest peak over the image sizes: 9000 and 9800 KB differ by
    // 800 and pass, while a difference of 1024 KB or more fails.
    all = Judge(text, maxPeak - minPeak < 1024) && all;
    std::snprintf(text, sizeof text, "page waits at least 20 ms (shortest gap %.3f ms)", minGap);
    // From here to the stop wait the limits are lower bounds: a wait that ends early misses the
    // target, however fast the update was.
    all = Judge(text, minGap >= 20.0) && all;
    std::snprintf(text, sizeof text, "Base preparation waits at least as stated (shortest excess %.3f ms)", minPrep);
    all = Judge(text, minPrep >= 0.0) && all;
    std::snprintf(text, sizeof text, "stop: port closed at least 200 ms after \"<W\" (%.1f ms)", minStop);
    all = Judge(text, minStop >= 200.0) && all;
    double qtOverhead = qt.program.overheadPerPageMs;
    std::snprintf(text, sizeof text, "refresh through the Qt window is no bottleneck (%.2f ms per page)", qtOverhead);
    // The Qt run is not among the product's rows, so its success has to be tested here as well.
    all = Judge(text, qt.child.succeeded && qtOverhead < 1.0) && all;
    all = JudgeTracing(product, untraced) && all;
    return all ? 0 : 1;
}
