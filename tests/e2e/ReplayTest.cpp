// A recorded run played back: the built program against zelt-simulator --replay of its own trace.
// The replay reads the trace as the program writes it, so a line it cannot read fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/EndToEnd.h"
#include "tests/e2e/TerminalProgram.h"

namespace {

using namespace std::chrono_literals;

// A final newline adds no empty element, and empty text gives an empty vector, so the counts of
// lines checked below are exact.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Both statuses start at -1, which no test accepts from the replay, so a replay that never got
// ready shows up as a failed comparison.
struct Replayed {
    int program = -1;
    int replay = -1;
    std::string report;
};

// Each test records a run first and replays it second, in the same folder: both runs share the
// configuration and the history, while the name passed in keeps their output and trace files
// apart.
class ReplayRun : public TerminalProgram {
protected:
    void SetUp() override {
        TerminalProgram::SetUp();
        UseFirmware(TestFirmware());
    }

    // A copy of the program with this firmware beside it: three pages keep a run short.
    void UseFirmware(const Bytes& firmware) {
        // Existing folders are no error here, so a test can call this again to swap the firmware
        // between two runs.
        std::filesystem::create_directories(folder / "program");
        programPath = folder / "program/ZELT_Update";
        // Overwriting is needed for that second call. The earlier program must have ended by then,
        // because Linux refuses to write to an executable that is running.
        std::filesystem::copy_file(ZELT_PROGRAM_PATH, programPath, std::filesystem::copy_options::overwrite_existing);
        // The second line of this text is the name of the image file written next, so the two
        // names must change together.
        folder.WriteFile("program/Veltaro_TQ91_OBQ_ZQT.txt", "TQ9.1 ZQT 1.07\nTQ91_ZQT_v1.07.bin\n");
        folder.WriteFile("program/TQ91_ZQT_v1.07.bin", std::string(firmware.begin(), firmware.end()));
    }

    // A run against the simulator with these faults, its trace kept as name.trace.
    int Record(const std::vector<std::string>& faults, const std::string& name) {
        StartSimulator(faults);
        // The slash operator binds tighter than the plus, so the full path is built first and "/T"
        // is then put in front of it.
        StartProgram(name + ".out", name + ".err", {"/T" + folder / (name + ".trace")});
        const int status = WaitForProgram(60s);
        // The program has ended or timed out by now; the simulator gets a moment to finish by
        // itself before its object is destroyed. Only then is the port free to be mapped to a
        // replay.
        simulator->WaitForExit(3000);
        simulator.reset();
        return status;
    }

    // Starts a second simulator that is fed from the trace, leads COM7 to it and runs the program
    // again. The name must differ from the recorded one, or the new run would write over the trace
    // being replayed.
    Replayed Replay(const std::string& trace, const std::string& name) {
        SimulatorProcess replay({"--replay", folder / trace, "--log", folder / (name + ".log")}, false);
        if (!replay.Ready()) return {};
        // This replaces the line that StartSimulator wrote, so it has to come before the program
        // starts; otherwise COM7 would still lead to the recorded run's simulator.
        folder.WriteFile("config/Quendrel Systems/serial-ports.conf", "COM7=" + replay.Path() + "\n");
        StartProgram(name + ".out", name + ".err", {"/T" + folder / (name + ".trace")});
        Replayed run;
        // The program is waited for first, since the replay can judge the writes only once they
        // have been made. Its report is read last, after its exit.
        run.program = WaitForProgram(60s);
        run.replay = replay.WaitForExit(5000);
        run.report = replay.RestOfOutput(1000);
        return run;
    }

    // Takes the text after the mark in the last line: one that ends in " PC outcome #
    // invalid-version" gives "invalid-version". An empty result means that the trace is empty or
    // does not end with an outcome.
    std::string TraceOutcome(const std::string& trace) const {
        const std::vector<std::string> lines = Lines(folder.ReadFile(trace));
        const std::string mark = " PC outcome # ";
        return lines.empty() || lines.back().find(mark) == std::string::npos
                   ? ""
                   : lines.back().substr(lines.back().find(mark) + mark.size());
    }

    // Both runs use the same state folder, so the rows of the recorded and the replayed run stand
    // in one file, in that order.
    std::vector<std::string> History() const {
        return Lines(ReadWholeFile(stateHome + "/Quendrel Systems/ZELT_Update/history.csv"));
    }
};

// The name becomes the last part of the test's name, so it must be unique and made of letters,
// digits or underscores. The faults are passed on as simulator arguments.
struct RoundTrip {
    const char* name;
    std::vector<std::string> faults;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside
// RoundTrip. Without it a failure would print the struct as raw bytes.
void PrintTo(const RoundTrip& trip, std::ostream* out) { *out << trip.name; }

// The simulator's fault table, its hang-ups, noise while armed, resends and purged bytes.
const RoundTrip kRoundTrips[] = {
    {"Success", {"--ready-after", "1"}},
    {"SilentAtVersion", {"--ready-after", "1", "--silent-at", "version"}},
    {"VersionWithoutCr", {"--ready-after", "1", "--version-no-cr"}},
    {"OtherVersion", {"--ready-after", "1", "--version", "KX-ZQT-1.06"}},
    {"EmptyVersionText", {"--ready-after", "1", "--version", ""}},
    {"LongVersion", {"--ready-after", "1", "--version", "KX-ZQT-1.055"}},
    {"OverLongVersion", {"--ready-after", "1", "--version", "KX-ZQT-1.05 and a great deal more than fits"}},
    {"SilentAtGoAhead", {"--ready-after", "1", "--silent-at", "go-ahead"}},
    {"WrongGoAhead", {"--ready-after", "1", "--go-ahead", "?"}},
    {"ExtraAfterCr", {"--ready-after", "1", "--extra-after-cr", "\\n"}},
    {"SilentAtPage", {"--ready-after", "1", "--silent-at", "page:2"}},
    {"RejectedFiveTimes", {"--ready-after", "1", "--reject", "2:5"}},
    {"ResentTwice", {"--ready-after", "1", "--reject", "1:2"}},
    {"WrongReplyByte", {"--ready-after", "1", "--reply-byte", "2:A"}},
    {"ZeroVersion", {"--ready-after", "1", "--version", "\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0"}},
    {"GarbageAndTrailing", {"--ready-after", "2", "--garbage-before-ready", "zq\\x00", "--trailing-after-ready", "\\x01\\x02"}},
    {"NoiseWhileArmed", {"--noise-while-armed"}},
    {"NoiseDuringPages", {"--ready-after", "1", "--noise-during-pages"}},
    {"HangUpPreparation", {"--ready-after", "1", "--hangup-at", "preparation"}},
    {"HangUpReady", {"--ready-after", "1", "--hangup-at", "ready"}},
    {"HangUpVersion", {"--ready-after", "1", "--hangup-at", "version"}},
    {"HangUpGoAhead", {"--ready-after", "1", "--hangup-at", "go-ahead"}},
    {"HangUpPage", {"--ready-after", "1", "--hangup-at", "page:1"}},
    {"HangUpEndMarker", {"--ready-after", "1", "--hangup-at", "end-marker"}},
};

// ReplayRun already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ReplayRoundTrip : public ReplayRun, public ::testing::WithParamInterface<RoundTrip> {};

// The trace of a run replayed against the same program: the same writes, the same outcome in
// the program's exit status, its trace and its history.
TEST_P(ReplayRoundTrip, ReplaysToTheSameOutcome) {
    // Many of the faults make the run fail, so this status is not checked for 0, only compared
    // with that of the replay.
    const int recorded = Record(GetParam().faults, "recorded");
    const std::string outcome = TraceOutcome("recorded.trace");
    // Without this check, two traces that both lack an outcome would compare as equal.
    ASSERT_FALSE(outcome.empty()) << folder.ReadFile("recorded.trace");
    const Replayed replayed = Replay("recorded.trace", "replayed");
    EXPECT_EQ(replayed.replay, 0) << replayed.report;
    EXPECT_EQ(Lines(replayed.report).at(0), "replayed: the same writes, outcome " + outcome) << replayed.report;
    EXPECT_EQ(replayed.program, recorded);
    EXPECT_EQ(TraceOutcome("replayed.trace"), outcome);
    const std::vector<std::string> history = History();
    // One line stands before the rows, then comes one row for each of the two runs.
    ASSERT_EQ(history.size(), 3u);
    // The commas on both sides make the outcome match a whole field, not a part of a longer one.
    EXPECT_NE(history[1].find("," + outcome + ","), std::string::npos) << history[1];
    EXPECT_NE(history[2].find("," + outcome + ","), std::string::npos) << history[2];
}

// Gives names such as Faults/ReplayRoundTrip.ReplaysToTheSameOutcome/Success in place of a bare
// index.
std::string TripName(const ::testing::TestParamInfo<RoundTrip>& trip) { return trip.param.name; }

INSTANTIATE_TEST_SUITE_P(Faults, ReplayRoundTrip, ::testing::ValuesIn(kRoundTrips), TripName);

// Another firmware diverges at the first page that differs, with the recorded and the new bytes.
TEST_F(ReplayRun, AnotherFirmwareIsReportedAtItsFirstDifferingPage) {
    // The recorded run must succeed, so that its trace holds the writes of every page, the changed
    // one included.
    ASSERT_EQ(Record({"--ready-after", "1"}, "recorded"), 0);
    Bytes changed = TestFirmware();
    // Offset 273 is byte 17 of page 1, so page 0 still matches. Flipping one bit guarantees a
    // different value whatever the byte was.
    changed[256 + 17] ^= 0x01;
    UseFirmware(changed);
    const Replayed replayed = Replay("recorded.trace", "replayed");
    EXPECT_EQ(replayed.replay, 1) << replayed.report;
    const std::vector<std::string> report = Lines(replayed.report);
    // The report is read as three lines: the verdict, the expected bytes and the received bytes.
    ASSERT_GE(report.size(), 3u) << replayed.report;
    // The number of the write is left open; the next check pins down the page.
    EXPECT_NE(report[0].find("replayed: the writes differ at write "), std::string::npos) << replayed.report;
    EXPECT_NE(report[0].find(", page 1 (its data), "), std::string::npos) << replayed.report;
    // A search from the end that may match only at position 0 is a test of how the line starts.
    // Both dumps share these first bytes, so the difference must lie further on.
    EXPECT_EQ(report[1].rfind("  expected: 3c 24 3a 50", 0), 0u) << replayed.report;
    EXPECT_EQ(report[2].rfind("  received: 3c 24 3a 50", 0), 0u) << replayed.report;
    // The prefix "  received: " is 12 characters long. With it cut off and the other prefix put
    // on, the lines can differ only in their bytes.
    EXPECT_NE(report[1], "  expected: " + report[2].substr(12));
}

// One byte of the recorded version reply edited: the program refuses the reply, and the replay
// names the first write that this changes: the header of page 0 became "<W".
TEST_F(ReplayRun, AnEditedVersionReplyIsReportedAtTheFirstWriteItChanges) {
    ASSERT_EQ(Record({"--ready-after", "1"}, "recorded"), 0);
    std::vector<std::string> lines = Lines(folder.ReadFile("recorded.trace"));
    std::string edited;
    bool done = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The last digit is known by the carriage return read right after it, so two neighbouring
        // lines are compared. The bounds check comes first because the last line has no successor.
        const bool lastDigit = i + 1 < lines.size() && lines[i].ends_with(" DEV->PC read 35") &&
                               lines[i + 1].ends_with(" DEV->PC read 0d");
        if (lastDigit && !done) {
            // Hex 35 is the digit 5 and 36 the digit 6, so a version ending in 1.05 now ends in
            // 1.06. The line keeps its length and form, and the flag limits the edit to the first
            // match.
            lines[i].replace(lines[i].size() - 2, 2, "36");
            done = true;
        }
        edited += lines[i] + "\n";
    }
    // An unedited trace would replay without a difference, and the checks below would then fail
    // for a misleading reason.
    ASSERT_TRUE(done) << "no version reply in the trace";
    folder.WriteFile("edited.trace", edited);
    const Replayed replayed = Replay("edited.trace", "replayed");
    EXPECT_EQ(replayed.replay, 1) << replayed.report;
    EXPECT_EQ(replayed.program, 1);
    EXPECT_EQ(TraceOutcome("replayed.trace"), "invalid-version");
    const std::vector<std::string> report = Lines(replayed.report);
    ASSERT_GE(report.size(), 3u) << replayed.report;
    EXPECT_NE(report[0].find(", page 0 (its header), "), std::string::npos) << replayed.report;
    // The whole line is compared, not just its start: the program wrote these two bytes and no
    // more.
    EXPECT_EQ(report[2], "  received: 3c 57") << replayed.report;
}

}  // namespace
