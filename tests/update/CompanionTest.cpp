/*
 * Checks how a session borrows a serial port from companion programs and gives it back, using a
 * desktop that lists made-up windows and records posts, and a clock that counts waits. Asking
 * posts a request to the shown companions, waits once and keeps the port number in the session.
 * Returning posts a notice with that number and forgets it, so it has an effect only after an ask
 * on the same session.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/Companion.h"
#include "platform/TopLevelWindows.h"
#include "resources/Resource.h"
#include "tests/support/FakeClock.h"
#include "update/UpdateSession.h"
#include "tests/support/TestProgram.h"

namespace {

struct Post {
    platform::WindowRef window;
    unsigned message;
    platform::WParam wParam;
    platform::LParam lParam;
    bool operator==(const Post&) const = default;
};

class FakeDesktop : public platform::Desktop {
public:
    std::vector<platform::TopLevelWindow> TopLevelWindowsTopDown() override { return windows; }
    void PostWindowMessage(platform::WindowRef window, const platform::WindowNotice& notice) override {
        posts.push_back({window, notice.message, notice.wParam, notice.lParam});
    }
    std::vector<platform::TopLevelWindow> windows;
    std::vector<Post> posts;
};

class CompanionHandOff : public ::testing::Test {
protected:
    CompanionHandOff() : m_clock(clock) { platform::SetDesktop(&desktop); }
    // Runs before the members are destroyed, so the platform layer is not left with a pointer to a
    // desktop that is gone.
    ~CompanionHandOff() override { platform::SetDesktop(nullptr); }

    FakeDesktop desktop;
    FakeClock clock;
    CUpdateSession session{TestSettings(), TestIdentity()};

private:
    // Declared after clock, so it is destroyed before the clock it was given.
    ScopedClock m_clock;
};

const platform::TopLevelWindow kPortwise{11, true, "Quendrel Portwise - COM3"};
const platform::TopLevelWindow kSerialTest{12, true, "QUENDREL SERIAL TEST PROGRAM"};
const platform::TopLevelWindow kHiddenPortwise{13, false, "Quendrel Portwise"};
// Contains a companion's name, but not at the start of the title, so it must not be taken for one.
const platform::TopLevelWindow kEditor{14, true, "Editor - Quendrel Portwise.txt"};

TEST_F(CompanionHandOff, WithoutCompanionNothingIsPostedAndNothingAwaited) {
    desktop.windows = {kEditor, kHiddenPortwise};
    session.AskCompanionForPort(3);
    EXPECT_TRUE(desktop.posts.empty());
    EXPECT_EQ(clock.waits, 0);
    EXPECT_EQ(session.BorrowedPort(), -1);
    session.ReturnPortToCompanion();
    EXPECT_TRUE(desktop.posts.empty());
}

TEST_F(CompanionHandOff, EveryShownCompanionIsAskedOnceWaitedForOnceAndToldAfterwards) {
    desktop.windows = {kPortwise, kEditor, kHiddenPortwise, kSerialTest};
    session.AskCompanionForPort(7);
    // 1001 asks for the port and 1002 says that it is free again; the port number travels in
    // lParam.
    EXPECT_EQ(desktop.posts, (std::vector<Post>{{11, WM_COMPANION_PORT, 1001, 7}, {12, WM_COMPANION_PORT, 1001, 7}}));
    EXPECT_EQ(clock.waits, 1);
    EXPECT_EQ(clock.waited, 1000u);
    EXPECT_EQ(session.BorrowedPort(), 7);

    desktop.posts.clear();
    session.ReturnPortToCompanion();
    EXPECT_EQ(desktop.posts, (std::vector<Post>{{11, WM_COMPANION_PORT, 1002, 7}, {12, WM_COMPANION_PORT, 1002, 7}}));
    EXPECT_EQ(session.BorrowedPort(), -1);
    EXPECT_EQ(clock.waits, 1);

    desktop.posts.clear();
    session.ReturnPortToCompanion();
    EXPECT_TRUE(desktop.posts.empty());
}

TEST_F(CompanionHandOff, APortStillBorrowedIsWaitedForWhenNoCompanionAnswersAgain) {
    desktop.windows = {kPortwise};
    session.AskCompanionForPort(3);
    desktop.windows = {kEditor};
    desktop.posts.clear();
    session.AskCompanionForPort(5);
    EXPECT_TRUE(desktop.posts.empty());
    // Nobody was asked this time, but port 3 is still on loan, so the wait takes place all the
    // same. The loan stays at 3 and does not become 5.
    EXPECT_EQ(clock.waits, 2);
    EXPECT_EQ(session.BorrowedPort(), 3);
    session.ReturnPortToCompanion();  // no companion left: forgotten all the same
    EXPECT_TRUE(desktop.posts.empty());
    EXPECT_EQ(session.BorrowedPort(), -1);
}

TEST_F(CompanionHandOff, TheFreePortNoticeGoesToTheCompanionsShownAtThatMoment) {
    desktop.windows = {kPortwise};
    session.AskCompanionForPort(4);
    // Window 11 is now hidden and window 12 is new. Only 12 gets the notice, so the windows are
    // looked up afresh and not remembered from the request.
    desktop.windows = {kSerialTest, {11, false, kPortwise.title}};
    desktop.posts.clear();
    session.ReturnPortToCompanion();
    EXPECT_EQ(desktop.posts, (std::vector<Post>{{12, WM_COMPANION_PORT, 1002, 4}}));
}

}  // namespace
