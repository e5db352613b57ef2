// What the simulator writes down and prints: the traffic log, the path of its line, its help
// and its self-test.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "SimulatorFixture.h"

namespace {

// One parsed line of the traffic log. The hex bytes are kept as text with single spaces, such as
// "00 00 01 00", and an empty kind marks a line that did not parse.
struct LogLine {
    std::uint64_t microseconds = 0;
    std::string direction;
    std::string kind;
    std::string hex;
    std::string note;
};

// Takes lowercase digits only, so "d0" passes while "D0" makes the whole line malformed.
bool IsHexByte(const std::string& token) {
    const auto isDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    return token.size() == 2 && isDigit(token[0]) && isDigit(token[1]);
}

// "<microseconds> <direction> <kind> [hex bytes] [# note]"; an empty kind when the line does not fit.
LogLine ParseLine(const std::string& text) {
    LogLine line;
    std::istringstream in(text);
    std::string token;
    if (!(in >> line.microseconds >> line.direction >> line.kind)) return {};
    // Each token before the "#" must be a hex byte. Without a note the loop ends at the end of the
    // line, and the getline below then leaves the note empty.
    while (in >> token && token != "#") {
        if (!IsHexByte(token)) return {};
        line.hex += (line.hex.empty() ? "" : " ") + token;
    }
    std::getline(in >> std::ws, line.note);
    const bool knownDirection = line.direction == "PC->DEV" || line.direction == "DEV->PC" || line.direction == "SIM";
    return knownDirection ? line : LogLine{};
}

std::vector<LogLine> ReadLog(const std::string& path) {
    std::ifstream in(path);
    std::vector<LogLine> lines;
    std::string text;
    while (std::getline(in, text)) {
        lines.push_back(ParseLine(text));
        // A malformed line fails the test but stays in the list, so the remaining lines are still
        // read and checked.
        EXPECT_FALSE(lines.back().kind.empty()) << "malformed log line: " << text;
    }
    return lines;
}

// Gives the kinds in log order without those in left. The tests leave out "read" because the
// number of reads depends on how the line hands over the bytes.
std::vector<std::string> KindsWithout(const std::vector<LogLine>& lines, const std::vector<std::string>& left) {
    std::vector<std::string> kinds;
    for (const LogLine& line : lines)
        if (std::find(left.begin(), left.end(), line.kind) == left.end()) kinds.push_back(line.kind);
    return kinds;
}

// Returns the first line of that kind, or nullptr. The pointer leads into the caller's vector and
// is good only as long as that vector is unchanged.
const LogLine* Find(const std::vector<LogLine>& lines, const std::string& kind) {
    for (const LogLine& line : lines)
        if (line.kind == kind) return &line;
    return nullptr;
}

// Looks at each line of the kind, not just the first, since one log can hold several malformed
// frames with different notes.
bool HasNote(const std::vector<LogLine>& lines, const std::string& kind, const std::string& part) {
    for (const LogLine& line : lines)
        if (line.kind == kind && line.note.find(part) != std::string::npos) return true;
    return false;
}

// Runs the simulator to the end and hands back what it printed and its exit status.
std::string RunToEnd(const std::string& args, int& status) {
    // The command goes through the shell, so args may hold quotes, and what the simulator says on
    // standard error is dropped.
    const std::string command = std::string(ZELT_SIMULATOR) + " " + args + " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    // Reads to the end before pclose, so the simulator cannot block on a full pipe. A line longer
    // than the buffer arrives in pieces and is put together again.
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int raw = pipe != nullptr ? pclose(pipe) : -1;
    // The status is -1 when popen failed or the command did not exit normally, which matches no
    // status the tests expect.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

TEST_F(SimulatorTest, LogListsEveryEventInOrderWithTheTimeOfItsRead) {
    const std::string log = InFolder("traffic.log");
    const std::uint64_t before = MonotonicMicroseconds();
    auto simulator = Start({"--once", "--ready-after", "2", "--log", log});
    RunUpdate(*simulator, 2);
    ASSERT_EQ(simulator->WaitForExit(3000), 0);
    const std::uint64_t after = MonotonicMicroseconds();
    const std::vector<LogLine> lines = ReadLog(log);

    // Of the two polls only the second is followed by "ready". The Base commands, sent in one
    // write, must come out as six separate raw events.
    const std::vector<std::string> expected = {
        "start",       "raw:ESC$:U9", "raw:ESC$:U9", "raw:<<$:U9",      "raw:<<$:U9",    "raw:<CR",    "raw:<<RS<#C14",
        "poll",        "poll",        "ready",       "version-request", "version-reply", "go-ahead",   "page-header:0",
        "page-data:0", "page-sum:0",  "reply:0",     "page-header:1",   "page-data:1",   "page-sum:1", "reply:1",
        "end-marker",  "image",       "raw:<W",      "hangup",          "stop"};
    EXPECT_EQ(KindsWithout(lines, {"read", "frame"}), expected);

    // Starting from the time taken before the launch, no line may be earlier than the one above
    // it, nor later than the time taken after the exit.
    std::uint64_t last = before;
    std::uint64_t lastRead = 0;
    for (const LogLine& line : lines) {
        EXPECT_GE(line.microseconds, last) << line.kind;
        EXPECT_LE(line.microseconds, after) << line.kind;
        last = line.microseconds;
        if (line.kind == "read") lastRead = line.microseconds;
        // What the simulator finds in incoming bytes must carry the time of the nearest read line
        // above it, not the time at which it was decoded.
        if (line.direction == "PC->DEV" && line.kind != "read") {
            EXPECT_EQ(line.microseconds, lastRead) << line.kind;
        }
    }
    ASSERT_NE(Find(lines, "ready"), nullptr);
    EXPECT_EQ(Find(lines, "ready")->direction, "DEV->PC");
    EXPECT_EQ(Find(lines, "ready")->hex, "d0");
    EXPECT_EQ(Find(lines, "poll")->hex, "c0");
    EXPECT_EQ(Find(lines, "page-header:1")->hex, "00 00 01 00");
    EXPECT_EQ(Find(lines, "reply:1")->hex, "21");
    // Each byte takes two digits and a space except the last, so 23 bytes make 68 characters.
    EXPECT_EQ(Find(lines, "frame")->hex.size(), 23u * 3 - 1) << "a poll frame is 23 bytes";
}

TEST_F(SimulatorTest, IgnoresBaseCommandsAndRelaysNothingAfterTheStopCommand) {
    const std::string log = InFolder("traffic.log");
    auto simulator = Start({"--ready-after", "1", "--log", log});
    simulator->Send(BaseCommands());
    EXPECT_TRUE(simulator->ReceiveFor(80).empty());
    // Both go out in one write, so the stop command must already hold for the bytes right behind
    // it. With --ready-after 1, a relayed poll would bring the ready byte at once.
    simulator->Send(Join({ToBytes("<W"), PollFrame()}));
    EXPECT_TRUE(simulator->ReceiveFor(100).empty()) << "a poll after <W must not be relayed";
    // This command starts the relaying again, so the poll below is answered. It is the only "poll"
    // in the expected kinds; the one after <W is logged just as a frame.
    simulator->Send(ToBytes("<<$:U9"));
    const Bytes poll = PollFrame();
    simulator->Send(Bytes(poll.begin(), poll.begin() + 10));
    // The pause makes the two parts arrive as separate reads. It must stay well below the 400 ms
    // after which the next test expects a partial frame to be given up.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    simulator->Send(Bytes(poll.begin() + 10, poll.end()));
    EXPECT_EQ(Quoted(ToText(simulator->Receive(1))), Quoted(kReady)) << "a frame in two writes is one frame";
    simulator->Terminate();
    EXPECT_EQ(simulator->WaitForExit(2000), 1);

    const std::vector<LogLine> lines = ReadLog(log);
    EXPECT_TRUE(HasNote(lines, "frame", "not relayed"));
    const std::vector<std::string> expected = {"start",      "raw:ESC$:U9", "raw:ESC$:U9",   "raw:<<$:U9",
                                               "raw:<<$:U9", "raw:<CR",     "raw:<<RS<#C14", "raw:<W",
                                               "raw:<<$:U9", "poll",        "ready",         "stop"};
    EXPECT_EQ(KindsWithout(lines, {"read", "frame"}), expected);
}

TEST_F(SimulatorTest, LogsFramesThatDoNotFitAndFindsTheNextFrame) {
    const std::string log = InFolder("traffic.log");
    auto simulator = Start({"--ready-after", "1", "--log", log});
    Bytes wrongFixed = PollFrame();
    // Four start bytes and three digits come first, so index 10 is fixed byte 3, counted from
    // zero.
    wrongFixed[10] = 0x00;
    Bytes notADigit = PollFrame();
    // Index 5 is the middle one of the three count digits.
    notADigit[5] = 'x';
    Bytes wrongLength = PollFrame();
    // Index 19 is the length byte, which now claims two payload bytes while the count "016" allows
    // for one.
    wrongLength[19] = 2;
    // 87 payload bytes give the count 102, one more than the 101 of the largest frame.
    const Bytes tooLong = Frame(Bytes(87, 0x01));
    // Everything goes out in one write, with no pause to mark where a bad frame ends, so the last
    // poll is answered only if the simulator finds the next start by itself.
    simulator->Send(Join({wrongFixed, ToBytes("xyz"), notADigit, wrongLength, tooLong, PollFrame()}));
    EXPECT_EQ(Quoted(ToText(simulator->Receive(1))), Quoted(kReady));
    const Bytes poll = PollFrame();
    // Sends 15 of the poll's 23 bytes and then nothing, so only the passing of time can tell that
    // the frame broke off.
    simulator->Send(Bytes(poll.begin(), poll.begin() + 15));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    simulator->Terminate();
    EXPECT_EQ(simulator->WaitForExit(2000), 1);

    const std::vector<LogLine> lines = ReadLog(log);
    EXPECT_TRUE(HasNote(lines, "malformed", "fixed byte 3 wrong"));
    EXPECT_TRUE(HasNote(lines, "malformed", "count digit expected"));
    EXPECT_TRUE(HasNote(lines, "malformed", "payload length byte"));
    EXPECT_TRUE(HasNote(lines, "malformed", "count out of range"));
    EXPECT_TRUE(HasNote(lines, "malformed", "broke off after 15 bytes"));
    bool strayText = false;
    for (const LogLine& line : lines)
        strayText = strayText || (line.kind == "stray" && line.hex.find("78 79 7a") != std::string::npos);
    EXPECT_TRUE(strayText);
    // Only the intact poll may count; neither the damaged frames nor the partial one is taken for
    // a poll.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LogLine& line) { return line.kind == "poll"; }), 1);
}

TEST_F(SimulatorTest, PublishesThePathInAFileAndAsALinkThatGoesAtTheEnd) {
    const std::string link = InFolder("base");
    const std::string pathFile = InFolder("path.txt");
    auto simulator = Start({"--link", link, "--pty-link", pathFile});
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), simulator->Path());
    EXPECT_EQ(ToText(ReadFile(pathFile)), simulator->Path() + "\n");
    simulator->Terminate();
    EXPECT_EQ(simulator->WaitForExit(2000), 1);
    // symlink_status looks at the link itself. Following it would also report nothing when a link
    // was left behind but its terminal was gone.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
}

TEST_F(SimulatorTest, ServesAGivenDevice) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    // The other end of the pair can be opened only after grantpt and unlockpt, so both come before
    // the simulator starts.
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    termios settings{};
    tcgetattr(master, &settings);
    // Raw mode stops the terminal from echoing, waiting for a line end or taking control
    // characters for itself; the frame's fixed byte 0x11 would otherwise be eaten as a flow
    // control character.
    cfmakeraw(&settings);
    tcsetattr(master, TCSANOW, &settings);
    const std::string device = ptsname(master);
    SimulatorProcess simulator({"--device", device, "--ready-after", "1"}, false);
    ASSERT_TRUE(simulator.Ready());
    EXPECT_EQ(simulator.Path(), device);
    const Bytes poll = PollFrame();
    ASSERT_EQ(write(master, poll.data(), poll.size()), static_cast<ssize_t>(poll.size()));
    std::uint8_t answer = 0;
    pollfd entry{master, POLLIN, 0};
    // Waits at most two seconds, so the read below cannot hang when no answer comes. The "::" is
    // needed because the local variable poll hides the function.
    ASSERT_EQ(::poll(&entry, 1, 2000), 1);
    EXPECT_EQ(read(master, &answer, 1), 1);
    EXPECT_EQ(answer, 0xD0);
    simulator.Terminate();
    EXPECT_EQ(simulator.WaitForExit(2000), 1);
    // Closed only after the simulator has ended, since closing this side hangs up its line.
    close(master);
}

TEST(SimulatorSelfTest, PassesAndPrintsTheExchange) {
    int status = -1;
    const std::string output = RunToEnd("--self-test", status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("self-test passed"), std::string::npos);
    EXPECT_NE(output.find("PC->DEV version-request"), std::string::npos);
    // The reply's byte is part of the searched text: 40 here, where an accepted page gets 21.
    EXPECT_NE(output.find("DEV->PC reply:1 40"), std::string::npos) << "the page with the wrong sum is refused";
}

TEST(SimulatorCommandLine, HelpNamesEveryOptionAndMistakesAreRefused) {
    int status = -1;
    const std::string help = RunToEnd("--help", status);
    EXPECT_EQ(status, 0);
    for (const char* option : {"--device",
                               "--link",
                               "--pty-link",
                               "--print-path",
                               "--once",
                               "--line-speed",
                               "--image",
                               "--log",
                               "--ready-after",
                               "--ready-on-key",
                               "--garbage-before-ready",
                               "--trailing-after-ready",
                               "--version",
                               "--version-no-cr",
                               "--extra-after-cr",
                               "--go-ahead",
                               "--silent-at",
                               "--delay",
                               "--reject",
                               "--reply-byte",
                               "--hangup-at-page",
                               "--self-test"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // The shell removes the single quotes but keeps the backslash, so the simulator receives \q as
    // the version text.
    for (const char* wrong : {"--no-such-option", "--reject 1", "--ready-after 0", "--version '\\q'", "--go-ahead ab",
                              "--silent-at page:x", "--delay version", "--self-test --device /dev/null"}) {
        RunToEnd(wrong, status);
        // Status 2 stands for a refused command line, apart from the 1 that the tests above expect
        // after Terminate.
        EXPECT_EQ(status, 2) << wrong;
    }
}

}  // namespace
