// An interrupt while the box that tells a run's end is up: the run is over and recorded, so the
// window closes with the run's own status and nothing is said of a transfer in progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ExitStatus.h"
#include "app/TerminalUpdateRun.h"
#include "tests/ui/UpdateFixture.h"

namespace {

class Console : public platform::TerminalConsole {
public:
    void PrintLine(const std::string& text) override { lines.push_back(text); }
    void PrintError(const std::string& text) override { lines.push_back(text); }
    bool InputIsTerminal() const override { return false; }
    bool ShowsUtf8() const override { return true; }
    std::vector<std::string> lines;
};

struct EndCase {
    const char* name;
    int silentAtPage;  // -1: the boot loader answers every page
    int status;
};

class InterruptAtTheEndBox : public UpdateFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(InterruptAtTheEndBox, EndsWithTheRunsOwnStatusAndNoWordOfATransfer) {
    bootLoader.silentAtPage = GetParam().silentAtPage;
    TerminalUpdateRun run(dialog, session, 7, {});
    Console console;
    bool onlyTheBoxLeft = false;
    host.onMessageBox = [&](const ShownMessageBox&) {
        // SIGTERM, SIGTERM, SIGINT, as a logout or a service stop sends them.
        for (int i = 0; i < 3; ++i) run.OnInterrupt(console);
        onlyTheBoxLeft = run.OnlyEndMessageLeft();
    };
    RunUpdate();
    EXPECT_TRUE(onlyTheBoxLeft);
    EXPECT_TRUE(console.lines.empty()) << console.lines.front();
    EXPECT_TRUE(run.Finished());
    EXPECT_TRUE(run.Started());
    EXPECT_EQ(ExitStatusOf(run.Outcome()), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Ends, InterruptAtTheEndBox,
                         ::testing::Values(EndCase{"Success", -1, kExitSuccess},
                                           EndCase{"NoPageResponse", 2, kExitFailed}),
                         [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

}  // namespace
