/*
 * Runs one update in a forked child and brings its figures back through a pipe as the raw bytes of
 * a ChildResult. The child changes process-wide settings (environment, clock, port map, serial
 * device factory) before it creates the session, and they end with it, so the parent and later
 * runs are untouched. The parent reads the result first and then reaps the child.
 */
#include "bench/UpdateChild.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/TerminalUpdateRun.h"
#include "app/ZELT_UpdateApp.h"
#include "bench/QtRun.h"
#include "bench/SpinningWait.h"
#include "bench/WriteRecorder.h"
#include "platform/SerialPorts.h"
#include "platform/posix/PortMap.h"
#include "platform/terminal/TerminalHost.h"
#include "resources/Strings.h"
#include "ui/ZELT_UpdateDlg.h"
#include "record/TracingSeam.h"

namespace {

bool RunWithTerminal(CZELT_UpdateDlg& dialog, CUpdateSession& session) {
    platform::TerminalOptions options;
    options.output = std::fopen("/dev/null", "w");
    options.input = -1;
    // A pipe that nothing is written to does not become readable while its write end is open, so
    // never[1] is deliberately kept open.
    int never[2];
    if (pipe(never) != 0) return false;
    options.interruptFd = never[0];
    platform::TerminalDialogBackend backend(options);
    platform::SetDialogBackend(&backend);
    TerminalUpdateRun run(dialog, session, 1, {"/C1"});
    platform::SetTerminalRun(&run);
    dialog.DoModal();
    // run is a local object, so the pointer to it is withdrawn before it is destroyed.
    platform::SetTerminalRun(nullptr);
    return run.Outcome().kind == OutcomeKind::Succeeded;
}

double MsOf(const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; }

[[noreturn]] void ChildMain(const ChildSetup& setup, int reportFd) {
    setenv("XDG_CONFIG_HOME", setup.configHome.c_str(), 1);
    setenv("XDG_STATE_HOME", (setup.configHome + "/state").c_str(), 1);
    theApp.SetAppName(kProgramName);
    theApp.SetRegistryKey(kCompanyKey);
    platform::PlaceSerialPortList(kCompanyKey);
    // The bench's own map alone: no device of this machine is looked for, so none is listed
    // beside the simulator (on the development machines ttyS0 is the console).
    const platform::PortMapPlaces places{setup.configHome + "/" + kCompanyKey + "/serial-ports.conf",
                                         setup.configHome + "/no-sys/", "/dev/", setup.configHome + "/no-by-id/"};
    // The address of a local is enough here, and for the clock below, because ChildMain never
    // returns: both live until _exit.
    platform::SetPortMapPlaces(&places);
    theApp.m_nCmdLinePort = 1;
    SpinningClock spinning;
    if (setup.wait == WaitKind::Spinning) platform::SetClock(&spinning);
    RecordSerialTraffic(setup.recordFile, setup.wait == WaitKind::Spinning);
    // Held outside the block below so that tracing, when switched off, stays off until the process
    // ends.
    std::optional<ScopedTracingOff> tracingOff;
    if (!setup.tracing) tracingOff.emplace();
    ChildResult result;
    auto start = std::chrono::steady_clock::now();
    {
        CUpdateSession session(theApp.Profile(), theApp.Identity());
        session.SetFolders(setup.programFolder, setup.tempFolder);
        CZELT_UpdateDlg dialog(session, 1);
        result.succeeded = setup.host == HostKind::Terminal ? RunWithTerminal(dialog, session)
                                                            : RunWithQtOffscreen(dialog, session);
    }
    result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    // Counts from the child's start, so cpuMs also holds the setup done before the wall clock was
    // started.
    getrusage(RUSAGE_SELF, &usage);
    result.cpuMs = MsOf(usage.ru_utime) + MsOf(usage.ru_stime);
    result.peakKb = usage.ru_maxrss;
    // _exit does not flush stdio, so without this the last buffered traffic records would be lost.
    std::fflush(nullptr);
    [[maybe_unused]] ssize_t written = write(reportFd, &result, sizeof result);
    _exit(0);
}

}  // namespace

ChildResult RunUpdateInChild(const ChildSetup& setup) {
    int report[2];
    ChildResult result;
    if (pipe(report) != 0) return result;
    std::fflush(nullptr);  // or the child would print the parent's buffered lines again
    pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        ChildMain(setup, report[1]);
    }
    // If the parent kept this end open, the read would never see the end of the pipe when a child
    // dies without reporting.
    close(report[1]);
    // A child that ended early delivers too few bytes; the defaults then stand, with succeeded
    // false.
    if (read(report[0], &result, sizeof result) != ssize_t(sizeof result)) result = ChildResult{};
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
}
