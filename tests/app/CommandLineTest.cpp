/*
 * Checks how command-line arguments become a port number and a trace file name, and how folder and
 * base name are cut from a program path. Two helpers run the arguments through
 * platform::ParseArguments into a CCommandLine, which puts its results into variables of the
 * helper. The tests compare what the helpers hand back with tables or single expected values.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "platform/Paths.h"

namespace {

std::uint8_t Parse(const std::vector<std::string>& arguments) {
    // 255 lies outside the accepted range of 1 to 100, so getting it back means that no switch set
    // the port.
    std::uint8_t port = 255;
    std::string tracePath;
    // The parser reports through port and tracePath, so both must exist before it and outlive the
    // parsing.
    CCommandLine parser(port, tracePath);
    platform::ParseArguments(arguments, parser);
    return port;
}

struct SwitchCase {
    std::vector<std::string> arguments;
    int expected;
};

class CommandLineSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLineSwitches, SetPortOnlyForValidUppercaseSwitch) {
    EXPECT_EQ(Parse(GetParam().arguments), GetParam().expected);
}

// Digits count up to the first other character, so /C5x gives 5; blanks, a plus sign and leading
// zeros may come before them. A refused value leaves an earlier one standing: /C5 then /C150 stays
// 5, while /C7 then /C9 ends at 9. /C-4294967291 would wrap to 5 in 32 bits, so it must be refused
// by its full value.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineSwitches,
                         ::testing::Values(SwitchCase{{"/C5"}, 5}, SwitchCase{{"-C5"}, 5}, SwitchCase{{"/C05"}, 5},
                                           SwitchCase{{"/C5x"}, 5}, SwitchCase{{"/C 7"}, 7},
                                           SwitchCase{{"/C100"}, 100}, SwitchCase{{"/C1"}, 1},
                                           SwitchCase{{"/c5"}, 255}, SwitchCase{{"/C"}, 255},
                                           SwitchCase{{"/C0"}, 255}, SwitchCase{{"/C-4"}, 255},
                                           SwitchCase{{"/C101"}, 255}, SwitchCase{{"C5"}, 255},
                                           // Numbers that wrap a 32- or 64-bit integer onto 7 or 5.
                                           SwitchCase{{"/C4294967303"}, 255},
                                           SwitchCase{{"/C18446744073709551621"}, 255},
                                           SwitchCase{{"/C0000000000000000000007"}, 7},
                                           SwitchCase{{"/C99999999999999999999999999x"}, 255},
                                           SwitchCase{{"/C+5"}, 5}, SwitchCase{{"/C\t 8"}, 8},
                                           SwitchCase{{"/C1000"}, 255}, SwitchCase{{"/C-4294967291"}, 255},
                                           SwitchCase{{"/C7", "/C9"}, 9}, SwitchCase{{"/C5", "/C150"}, 5},
                                           SwitchCase{{"/X3", "/C3", "plain"}, 3}, SwitchCase{{}, 255}));

// Takes the same steps as Parse but returns the other result; an empty string means that no switch
// named a file.
std::string TracePath(const std::vector<std::string>& arguments) {
    std::uint8_t port = 255;
    std::string tracePath;
    CCommandLine parser(port, tracePath);
    platform::ParseArguments(arguments, parser);
    return tracePath;
}

// /T names a further trace file; it leaves the port switch as it was.
TEST(TraceSwitch, NamesTheFileAndLeavesThePortAlone) {
    EXPECT_EQ(TracePath({"/T/tmp/run.trace"}), "/tmp/run.trace");
    EXPECT_EQ(TracePath({"-Trun.trace", "/C5"}), "run.trace");
    EXPECT_EQ(TracePath({"/T"}), "");
    EXPECT_EQ(TracePath({"/t x"}), "");
    EXPECT_EQ(Parse({"/Trun.trace", "/C5"}), 5);
    // The 5 is the file's name here, so the port keeps its preset 255.
    EXPECT_EQ(Parse({"/T5"}), 255);
}

struct FolderCase {
    std::string path;
    char separator;
    std::string folder;
};

// The separator stays on the end, so a file name can be appended directly; a path without one
// gives an empty folder.
TEST(ProgramFolder, IsThePathUpToAndIncludingTheLastSeparator) {
    const FolderCase cases[] = {
        {"C:\\Tools\\Update\\upd.exe", '\\', "C:\\Tools\\Update\\"},
        {"C:\\My Tools\\upd.exe", '\\', "C:\\My Tools\\"},
        {"upd", '\\', ""},
        {"/opt/zelt update/bin/ZELT_Update", '/', "/opt/zelt update/bin/"},
        {"", '/', ""},
    };
    for (const FolderCase& c : cases) EXPECT_EQ(platform::FolderOfPath(c.path, c.separator), c.folder) << c.path;
}

TEST(ProgramFolder, ComesFromTheRunningProgramFile) {
    std::string path = platform::ProgramPath();
    ASSERT_FALSE(path.empty());
    // Ties the test to its own executable's name: building it under another name makes this fail.
    EXPECT_EQ(platform::BaseNameWithoutExtension(path, '/'), "app_tests");
    EXPECT_EQ(platform::BaseNameWithoutExtension("C:\\x\\ZELT_Update.exe", '\\'), "ZELT_Update");
}

}  // namespace
