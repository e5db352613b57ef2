// The record of a run of the built program: its trace against the simulator's log, and what the
// terminal host says about the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/RunTraffic.h"
#include "tests/e2e/TerminalProgram.h"

namespace {

using namespace std::chrono_literals;

const std::string kRecordFolder = "Quendrel Systems/ZELT_Update/";

Bytes Joined(const std::vector<TrafficEvent>& log, const std::string& direction, const std::string& kind) {
    Bytes bytes;
    for (const TrafficEvent& event : log)
        if (event.direction == direction && (kind.empty() || event.kind == kind))
            bytes.insert(bytes.end(), event.bytes.begin(), event.bytes.end());
    return bytes;
}

// The trace's reads and purges take the bytes the simulator sent in order: a read shows the
// next ones, a purge throws away as many as it counted. Together they use up every byte.
::testing::AssertionResult AccountsForEveryByte(const std::vector<TrafficEvent>& trace, const Bytes& sent) {
    std::size_t at = 0;
    for (const TrafficEvent& event : trace) {
        if (event.direction == "DEV->PC" && event.kind == "read") {
            const Bytes& got = event.bytes;
            if (at + got.size() > sent.size() || !std::equal(got.begin(), got.end(), sent.begin() + long(at)))
                return ::testing::AssertionFailure() << "the read at " << event.microseconds << " us (" << Hex(got)
                                                     << ") is not what was sent from byte " << at;
            at += got.size();
        } else if (event.kind == "purge-input") {
            at += std::stoul(event.note);
        }
    }
    if (at == sent.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "reads and purges account for " << at << " of the " << sent.size()
                                         << " bytes sent: " << Hex(sent);
}

std::vector<std::string> TraceFiles(const std::string& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().string());
    return names;
}

// Standard output without the line that names the trace.
std::string WithoutTraceLine(const std::string& text) {
    std::istringstream in(text);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Trace of this run: ", 0) != 0) kept += line + "\n";
    return kept;
}

using TerminalRecord = TerminalProgram;

// Garbage before the ready byte is read and dropped; bytes after it are purged before the
// version request: both must show in the trace as the simulator sent them.
TEST_F(TerminalRecord, TheTraceCarriesTheBytesOfTheSimulatorsLog) {
    StartSimulator({"--ready-after", "2", "--garbage-before-ready", "zq\\x00", "--trailing-after-ready", "\\x01\\x02"});
    StartProgram("out.txt", "err.txt", {"/T" + folder / "run.trace"});
    ASSERT_EQ(WaitForProgram(60s), 0) << folder.ReadFile("out.txt") << folder.ReadFile("err.txt");
    simulator->WaitForExit(3000);
    const std::vector<TrafficEvent> log = SimulatorLog();
    const std::vector<TrafficEvent> trace = ReadTrafficLog(folder / "run.trace");
    ASSERT_GT(trace.size(), 10u);

    EXPECT_TRUE(SameBytes(Joined(trace, "PC->DEV", "write"), BytesFromPc(log)));
    EXPECT_TRUE(AccountsForEveryByte(trace, Joined(log, "DEV->PC", "")));
    int discarded = 0;
    for (const TrafficEvent& event : trace)
        if (event.kind == "purge-input") discarded += std::stoi(event.note);
    EXPECT_GE(discarded, 2) << "the bytes after the ready byte were not purged";
    // A pseudo-terminal refuses the low-latency request; the update passes all the same.
    std::vector<std::string> lowLatency;
    for (const TrafficEvent& event : trace)
        if (event.kind == "low-latency") lowLatency.push_back(event.note);
    EXPECT_EQ(lowLatency, std::vector<std::string>{"asked, the driver refused"});
    EXPECT_EQ(trace.back().kind, "outcome");
    EXPECT_EQ(trace.back().note, "success");

    const std::vector<std::string> kept = TraceFiles(stateHome + "/" + kRecordFolder + "traces");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadWholeFile(kept[0]), folder.ReadFile("run.trace"));
    EXPECT_EQ(folder.ReadFile("err.txt"), "");
}

struct HostRun {
    int status = -1;
    std::string out, err;
};

class TerminalRecordHost : public TerminalProgram {
protected:
    // A run that fails at the version reply, with the state folder where stateHome points.
    HostRun FailedRun(const std::string& name) {
        StartSimulator({"--ready-after", "1", "--version", "KX-ZQT-1.06"});
        StartProgram(name + ".out", name + ".err", {});
        HostRun run{WaitForProgram(60s), Unnumbered(folder.ReadFile(name + ".out")), folder.ReadFile(name + ".err")};
        simulator->WaitForExit(3000);
        return run;
    }

    // Each run's simulator gets whichever pseudo-terminal is free: its number is no part of the run.
    std::string Unnumbered(std::string text) const {
        const std::string device = simulator->Path();
        for (std::size_t at = text.find(device); at != std::string::npos; at = text.find(device, at))
            text.replace(at, device.size(), "<simulator>");
        return text;
    }
};

// The record is an addition: when it cannot be kept the run says and ends exactly as before,
// and only standard error tells that the record is missing.
TEST_F(TerminalRecordHost, AnUnwritableHistoryLeavesTheRunAsItIs) {
    const HostRun kept = FailedRun("kept");
    const std::string traces = stateHome + "/" + kRecordFolder + "traces";
    const std::vector<std::string> files = TraceFiles(traces);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(kept.out.find("Trace of this run: " + files[0] + "\n"), std::string::npos) << kept.out;
    EXPECT_EQ(kept.err, "");

    folder.WriteFile("plain-file", "not a folder");
    stateHome = folder / "plain-file";
    const HostRun missing = FailedRun("missing");
    EXPECT_NE(missing.status, 0);
    EXPECT_EQ(missing.status, kept.status);
    EXPECT_EQ(WithoutTraceLine(missing.out), WithoutTraceLine(kept.out));
    EXPECT_EQ(missing.out.find("Trace of this run: "), std::string::npos) << missing.out;
    EXPECT_NE(missing.err.find("The record is missing: the update history"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("The record is missing: the run's trace could not be written."), std::string::npos);
    EXPECT_EQ(folder.ReadFile("plain-file"), "not a folder");
}

// A folder where the history should be is named for what it is, and the line waits beside it at
// once: nobody is sent looking for a spreadsheet that holds the history.
TEST_F(TerminalRecordHost, AHistoryInTheWayIsNamedForWhatItIs) {
    const std::string record = stateHome + "/" + kRecordFolder;
    std::filesystem::create_directories(record + "history.csv");
    const HostRun run = FailedRun("folder");
    EXPECT_NE(run.err.find("The update history " + record + "history.csv cannot be written: it is a folder.\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("This run's line waits in " + record + "history-pending.csv until a later run can add it.\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("held"), std::string::npos) << run.err;
}

}  // namespace
