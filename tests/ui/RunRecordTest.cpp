// The record of each run: its history line and its trace, written however the run ends.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <utility>

#include "resources/Version.h"
#include "tests/ui/UpdateFixture.h"

namespace {

constexpr const char* kPatternSha256 = "d0fd52e7c4567e29ee8cdeaa2bd52f1822fd23f92c9564d02decebfc95a1f977";

// RFC 4180 rows, each ended by CRLF.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') rows.back().back() += text[++i];
        else if (c == '"') quoted = !quoted;
        else if (!quoted && c == ',') rows.back().emplace_back();
        else if (!quoted && c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            rows.emplace_back(1);
        } else rows.back().back() += c;
    }
    rows.pop_back();
    return rows;
}

enum Column { Start, Duration, Version, Port, Device, FwName, FwSize, FwSha, FwVersion, Reply, Sent, Total,
              Resent, Outcome, Message, Trace, RunId, FwCheck, kColumns };

struct TraceBytes {
    Bytes written, read;
    int discarded = 0;
    std::string firstLine, lastLine;
};

void AddHex(const std::string& rest, Bytes& out) {
    std::istringstream in(rest);
    std::string pair;
    while (in >> pair) out.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
}

TraceBytes ReadTrace(const std::string& path) {
    TraceBytes trace;
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    while (std::getline(in, line)) {
        if (trace.firstLine.empty()) trace.firstLine = line;
        trace.lastLine = line;
        const std::size_t write = line.find(" PC->DEV write ");
        const std::size_t read = line.find(" DEV->PC read ");
        const std::size_t purge = line.find(" PC purge-input # ");
        if (write != std::string::npos) AddHex(line.substr(write + 15), trace.written);
        if (read != std::string::npos) AddHex(line.substr(read + 14), trace.read);
        if (purge != std::string::npos) trace.discarded += std::stoi(line.substr(purge + 18));
    }
    return trace;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

class RecordOfRun : public UpdateFixture {
protected:
    void SetUp() override {
        UpdateFixture::SetUp();
        // The box may wait for ever (a logout, a service stop): the record must not wait for it.
        host.onMessageBox = [this](const ShownMessageBox&) {
            if (!std::exchange(firstBox, false)) return;
            if (std::filesystem::is_regular_file(StateFolder() + "history.csv")) recordAtBox = RecordNow();
        };
    }
    std::vector<std::vector<std::string>> History() { return ParseCsv(ReadWholeFile(StateFolder() + "history.csv")); }
    // The history and the trace as they are at the end, for a comparison with the box's time.
    std::string RecordNow() {
        const auto rows = History();
        const std::string trace = rows.size() == 2 && rows[1].size() == std::size_t(kColumns) ? rows[1][Trace] : "";
        const std::string history = ReadWholeFile(StateFolder() + "history.csv");
        return trace.empty() ? history : history + ReadWholeFile(StateFolder() + "traces/" + trace);
    }

    // The one line of the run, checked for what every run has; returns it.
    // The test's folder carries no checksum file; a run that read no firmware names no check.
    std::string checkInHistory = "unchecked";

    std::vector<std::string> CheckRun(const std::string& outcome) {
        const auto rows = History();
        EXPECT_EQ(rows.size(), 2u);
        if (rows.size() != 2u) return std::vector<std::string>(kColumns);
        EXPECT_EQ(rows[0][0], "start");
        const std::vector<std::string>& row = rows[1];
        EXPECT_EQ(row.size(), std::size_t(kColumns));
        EXPECT_TRUE(row[Start].size() == 25 && row[Start][10] == 'T') << row[Start];
        EXPECT_EQ(row[Version], kProgramVersion);
        EXPECT_EQ(row[Port], "COM7");
        EXPECT_EQ(row[Device], "/dev/null");
        EXPECT_EQ(row[FwName], "fw.bin");
        EXPECT_EQ(row[FwVersion], "1.07");
        EXPECT_EQ(row[FwCheck], checkInHistory);
        EXPECT_EQ(row[Outcome], outcome);
        const std::string box = host.messageBoxes.empty() ? "" : FirstLine(host.messageBoxes[0].text);
        EXPECT_EQ(row[Message], messageInHistory.empty() ? box : messageInHistory);
        EXPECT_EQ(row[Trace].find(':'), std::string::npos);
        EXPECT_TRUE(row[Trace].ends_with("_" + outcome + ".trace")) << row[Trace];
        // The run's identity: its start to the microsecond, and this process.
        EXPECT_EQ(row[RunId].substr(0, 20), row[Start].substr(0, 19) + ".") << row[RunId];
        EXPECT_TRUE(row[RunId].ends_with(row[Start].substr(19) + "/" + std::to_string(getpid()))) << row[RunId];
        const TraceBytes trace = ReadTrace(StateFolder() + "traces/" + row[Trace]);
        EXPECT_EQ(trace.written, line.Written());
        EXPECT_NE(trace.firstLine.find(" PC start # " + row[Start]), std::string::npos) << trace.firstLine;
        EXPECT_TRUE(trace.lastLine.ends_with(" PC outcome # " + outcome)) << trace.lastLine;
        lastTrace = trace;
        return row;
    }

    TraceBytes lastTrace;
    bool firstBox = true;
    std::string recordAtBox;  // the record as the run's first box opened
    // Where the history keeps more than the box's first line: an open failure's cause.
    std::string messageInHistory;
};

TEST_F(RecordOfRun, SuccessRecordsFirmwareBootLoaderPagesAndTheWholeTraffic) {
    RunUpdate();
    ASSERT_EQ(session.Outcome(), ::RunOutcome::Success());
    const auto row = CheckRun("success");
    EXPECT_EQ(row[FwSize], "600");
    EXPECT_EQ(row[FwSha], kPatternSha256);
    EXPECT_EQ(row[Reply], "KX-ZQT-1.05");
    EXPECT_EQ(row[Sent] + "/" + row[Total] + "/" + row[Resent], "3/3/0");
    // The ready byte, the version reply with its CR, the go-ahead and one reply per page.
    EXPECT_EQ(lastTrace.read, Concat({0xD0}, ToBytes("KX-ZQT-1.05\r!!!!")));
    EXPECT_EQ(recordAtBox, RecordNow());
}

struct FailureCase {
    const char* outcome;
    std::function<void(FakeBootLoader&)> script;
    const char* reply;
    const char* pages;  // sent/total/resent
};

class RecordOfFailure : public RecordOfRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RecordOfFailure, RecordsTheFailureWithItsWordAndBox) {
    GetParam().script(bootLoader);
    RunUpdate();
    const auto row = CheckRun(GetParam().outcome);
    EXPECT_EQ(row[Reply], GetParam().reply);
    EXPECT_EQ(row[Sent] + "/" + row[Total] + "/" + row[Resent], GetParam().pages);
    EXPECT_FALSE(host.messageBoxes.empty());
    EXPECT_EQ(recordAtBox, RecordNow());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordOfFailure,
    ::testing::Values(
        FailureCase{"no-response", [](FakeBootLoader& b) { b.answerVersion = false; }, "", "0/0/0"},
        FailureCase{"invalid-version",
                    [](FakeBootLoader& b) { b.versionReply = std::string("KX\x01\\,\"\xff") + '\r'; },
                    "KX\\x01\\x5c,\"\\xff", "0/0/0"},
        FailureCase{"page-rejected", [](FakeBootLoader& b) { b.pageReplies[1] = Bytes(5, '@'); }, "KX-ZQT-1.05",
                    "1/3/5"},
        FailureCase{"no-page-response", [](FakeBootLoader& b) { b.silentAtPage = 2; }, "KX-ZQT-1.05", "2/3/0"}));

TEST_F(RecordOfRun, CancelWhileArmedIsRecorded) {
    Open();
    PressBegin();
    PressBegin();
    ASSERT_EQ(session.Outcome(), ::RunOutcome::Of(OutcomeKind::Cancelled));
    CheckRun("cancelled");
}

// A firmware file gone by Begin ends the run with the port left open and updates refused until
// the window closes. The record is whole when the run ends, and the trace says the port is open.
TEST_F(RecordOfRun, FirmwareGoneAtBeginIsRecordedWithThePortLeftOpen) {
    Open();
    std::remove((folder.Path() + "fw.bin").c_str());
    PressBegin();
    ASSERT_EQ(session.Outcome(), ::RunOutcome::Failure(FailureKind::FirmwareCheck));
    ASSERT_TRUE(session.IsPortOpen());
    checkInHistory = "";
    const auto row = CheckRun("firmware-unavailable");
    EXPECT_FALSE(lastTrace.written.empty());
    EXPECT_EQ(row[Message], FirstLine(host.messageBoxes.at(0).text));
    EXPECT_FALSE(dialog.CanBeginUpdate());
    const std::string trace = ReadWholeFile(StateFolder() + "traces/" + row[Trace]);
    EXPECT_NE(trace.find(" PC message # "), std::string::npos) << trace;
    EXPECT_NE(trace.find(" PC status-firmware-file # "), std::string::npos) << trace;
    EXPECT_NE(trace.find(" PC port-left-open # 0 bytes queued\n"), std::string::npos) << trace;
    EXPECT_EQ(trace.find(" PC close"), std::string::npos) << trace;
}

// A holder's name is the system's text: the box, the history and the trace each escape it once.
TEST_F(RecordOfRun, ABusyPortsHolderIsEscapedOnceWhereverItGoes) {
    SerialStatus busy = SerialStatus::Failed(SerialFailure::Busy, 11, "Resource temporarily unavailable");
    busy.holders = {{"x\x1b[2J\\y", 5}};
    line.refusedPorts = {7};
    line.refusals = {busy, busy};
    Open();
    PressBegin();
    const std::string cause = " (process 5) has the port open. Close that program and try again.";
    ASSERT_FALSE(host.messageBoxes.empty());
    EXPECT_NE(host.messageBoxes[0].text.find("x\\x1B[2J\\y" + cause), std::string::npos) << host.messageBoxes[0].text;
    messageInHistory = "Unable to open serial port COM7     x\\x1B[2J\\x5Cy" + cause;
    checkInHistory = "";
    const auto row = CheckRun("port-unavailable");
    const std::string trace = ReadWholeFile(StateFolder() + "traces/" + row[Trace]);
    EXPECT_NE(trace.find("\\n\\nx\\x1B[2J\\y" + cause), std::string::npos) << trace;
    EXPECT_EQ(trace.find('\x1b'), std::string::npos) << trace;
}

TEST_F(RecordOfRun, PortThatWillNotOpenIsRecordedWithItsBox) {
    line.refusedPorts = {7};
    Open();
    PressBegin();
    messageInHistory = "Unable to open serial port COM7     Another program has the port open. Close it and try again.";
    checkInHistory = "";
    CheckRun("port-unavailable");
    EXPECT_TRUE(lastTrace.written.empty());
}

// A folder where the history should be: the run, its texts and its outcome are as ever.
TEST_F(RecordOfRun, UnwritableRecordLeavesTheRunAlone) {
    folder.WriteFile("state", "a file where the folder should be");
    RunUpdate();
    EXPECT_EQ(session.Outcome(), ::RunOutcome::Success());
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].caption, "Firmware Update Complete");
    EXPECT_FALSE(session.LastRecord().historyWritten);
    EXPECT_FALSE(session.LastRecord().traceWritten);
}

// A history that will not open (here a folder in its place) sends the line to a file beside it.
TEST_F(RecordOfRun, HistoryThatWillNotOpenGetsItsLineAside) {
    mkdir((folder.Path() + "state").c_str(), 0755);
    mkdir((folder.Path() + "state/Quendrel Systems").c_str(), 0755);
    mkdir(StateFolder().c_str(), 0755);
    mkdir((StateFolder() + "history.csv").c_str(), 0755);  // a folder in the file's place
    RunUpdate();
    EXPECT_EQ(session.Outcome(), ::RunOutcome::Success());
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_TRUE(session.LastRecord().traceWritten);
    EXPECT_EQ(session.LastRecord().historyPath, StateFolder() + "history-pending.csv");
    const auto rows = ParseCsv(ReadWholeFile(StateFolder() + "history-pending.csv"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][Outcome], "success");
}

// Whatever the file holds stays as it is; the new line starts on a line of its own.
TEST_F(RecordOfRun, DamagedHistoryGetsAProperLineAndKeepsItsBytes) {
    static const char kDamaged[] = "garbage \x01\xff,\"unclosed\nno header, no final break";
    const std::string damaged(kDamaged, sizeof kDamaged - 1);
    mkdir((folder.Path() + "state").c_str(), 0755);
    mkdir((folder.Path() + "state/Quendrel Systems").c_str(), 0755);
    mkdir(StateFolder().c_str(), 0755);
    platform::File file;
    ASSERT_TRUE(file.Open(StateFolder() + "history.csv", platform::File::Mode::CreateReadWrite));
    ASSERT_TRUE(file.Write(damaged.data(), damaged.size()));
    file.Close();
    RunUpdate();
    const std::string text = ReadWholeFile(StateFolder() + "history.csv");
    ASSERT_EQ(text.substr(0, damaged.size()), damaged);
    const auto rows = ParseCsv(text.substr(damaged.size() + 2));
    EXPECT_EQ(text.substr(damaged.size(), 2), "\r\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][Outcome], "success");
    EXPECT_EQ(rows[0][FwSha], kPatternSha256);
}

TEST_F(RecordOfRun, OnlyTheNewestTracesAreKept) {
    const std::string traces = StateFolder() + "traces/";
    std::filesystem::create_directories(traces);
    for (int i = 0; i < 25; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "2000-01-01_00-00-%02d_success.trace", i);
        platform::File old;
        ASSERT_TRUE(old.Open(traces + name, platform::File::Mode::CreateReadWrite));
    }
    line.refusedPorts = {7};
    Open();
    PressBegin();
    EXPECT_FALSE(platform::FileExists(traces + "2000-01-01_00-00-05_success.trace"));
    EXPECT_TRUE(platform::FileExists(traces + "2000-01-01_00-00-06_success.trace"));
    EXPECT_TRUE(platform::FileExists(traces + session.LastRecord().tracePath.substr(traces.size())));
}

// The window keeps its texts and simply writes no further trace over one of its own files.
TEST_F(RecordOfRun, AFurtherTraceOverTheFirmwareIsNotWritten) {
    session.SetTracePath(folder.Path() + "./fw.bin");
    RunUpdate();
    EXPECT_EQ(session.Outcome(), ::RunOutcome::Success());
    EXPECT_EQ(ReadWholeFile(folder.Path() + "fw.bin"), std::string(firmware.begin(), firmware.end()));
    EXPECT_TRUE(session.LastRecord().extraTracePath.empty());
    EXPECT_TRUE(session.LastRecord().historyWritten);
}

}  // namespace
