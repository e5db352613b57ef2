// --help, -h, /? and --version: which arguments ask for them, and the built program answering
// them before any window or port.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "app/CommandLine.h"
#include "app/InfoSwitches.h"
#include "platform/WinApp.h"
#include "resources/Usage.h"
#include "resources/Version.h"
#include "tests/support/TestFolder.h"

namespace {

using Request = CInfoSwitches::Request;

struct InfoCase {
    std::vector<std::string> arguments;
    Request expected;
};

class InfoSwitchTable : public ::testing::TestWithParam<InfoCase> {};

// The parser strips one leading "/" or "-": "--help" arrives as "-help", "/?" as "?".
TEST_P(InfoSwitchTable, AsksForHelpOrVersionOnlyWithTheirSpellings) {
    CInfoSwitches switches;
    platform::ParseArguments(GetParam().arguments, switches);
    EXPECT_EQ(switches.Requested(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InfoSwitchTable,
    ::testing::Values(InfoCase{{"--help"}, Request::Help}, InfoCase{{"-h"}, Request::Help},
                      InfoCase{{"/?"}, Request::Help}, InfoCase{{"-?"}, Request::Help},
                      InfoCase{{"/h"}, Request::Help}, InfoCase{{"--version"}, Request::Version},
                      InfoCase{{"/C3", "--help"}, Request::Help},
                      InfoCase{{"--version", "--help"}, Request::Version},
                      InfoCase{{"-help"}, Request::None}, InfoCase{{"help"}, Request::None},
                      InfoCase{{"?"}, Request::None}, InfoCase{{"---help"}, Request::None},
                      InfoCase{{"--HELP"}, Request::None}, InfoCase{{"-H"}, Request::None},
                      InfoCase{{"--helpme"}, Request::None}, InfoCase{{"-version"}, Request::None},
                      InfoCase{{"/version"}, Request::None}, InfoCase{{"-v"}, Request::None},
                      InfoCase{{"/C3", "/X"}, Request::None}, InfoCase{{}, Request::None}));

TEST(InfoSwitches, LeaveThePortSwitchAsItWas) {
    std::uint8_t port = 255;
    std::string tracePath;
    CCommandLine parser(port, tracePath);
    platform::ParseArguments({"--help", "/?", "-h", "--version", "/C4"}, parser);
    EXPECT_EQ(port, 4);
    EXPECT_EQ(tracePath, "");
}

struct ProgramRun {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs the built program as the terminal host would run it, with a settings folder of its own.
ProgramRun RunProgram(const std::string& argument, const std::string& host, const TestFolder& folder) {
    std::string command = "env -u WAYLAND_DISPLAY DISPLAY=:97 ZELT_UPDATE_HOST=" + host + " XDG_CONFIG_HOME='" +
                          folder.Path() + "config' XDG_STATE_HOME='" + folder.Path() + "state' '" +
                          ZELT_PROGRAM_PATH + "' /C1 '" + argument + "' </dev/null >'" + folder.Path() +
                          "out' 2>'" + folder.Path() + "err'";
    ProgramRun run;
    int result = std::system(command.c_str());
    if (WIFEXITED(result)) run.status = WEXITSTATUS(result);
    run.output = folder.ReadFile("out");
    run.errors = folder.ReadFile("err");
    return run;
}

// The terminal host would print the window's title and port list first, and the window host
// needs a display (there is none at :97): only the bare text shows that neither ran.
TEST(InfoSwitches, TheProgramPrintsTheTextAndEndsWithoutTouchingAPort) {
    const std::string usage = UsageText();
    const std::pair<std::string, std::string> cases[] = {
        {"--help", usage}, {"-h", usage}, {"/?", usage}, {"--version", std::string("ZELT_Update ") + kProgramVersion + "\n"}};
    for (const char* host : {"terminal", "window"}) {
        for (const auto& [argument, expected] : cases) {
            TestFolder folder;
            std::filesystem::create_directory(folder / "config");
            ProgramRun run = RunProgram(argument, host, folder);
            EXPECT_EQ(run.status, 0) << argument << " " << host << ": " << run.errors;
            EXPECT_EQ(run.output, expected) << argument << " " << host;
            EXPECT_EQ(run.errors, "") << argument << " " << host;
            EXPECT_TRUE(std::filesystem::is_empty(folder / "config")) << "a port map or setting was written";
            EXPECT_FALSE(std::filesystem::exists(folder / "state")) << argument << " " << host;
        }
    }
}

}  // namespace
