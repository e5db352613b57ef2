// A run's progress on the taskbar button, against a fake of the button's interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Taskbar.h"

namespace {

using platform::ProgressState;

// Turns the calls made on a taskbar button into strings in one list, so a single comparison checks
// what ShowProgressOnTaskbar sends, what it leaves out and in which order state and value arrive.
class FakeTaskbarButton : public platform::TaskbarButton {
public:
    void SetState(ProgressState state) override {
        // Indexed by the enum's number, so the names must stay in the order None, Normal, Error.
        const char* names[] = {"none", "normal", "error"};
        calls.push_back(std::string("state ") + names[int(state)]);
    }
    void SetValue(std::uint64_t done, std::uint64_t total) override {
        calls.push_back("value " + std::to_string(done) + "/" + std::to_string(total));
    }
    std::vector<std::string> calls;
};

TEST(TaskbarProgress, PagesShowAsAValueAnErrorTurnsItRedAndTheEndClearsIt) {
    FakeTaskbarButton button;
    platform::ShowProgressOnTaskbar(button, ProgressState::Normal, 0, 157);
    platform::ShowProgressOnTaskbar(button, ProgressState::Normal, 53, 157);
    // The error keeps 53 of 157 as arguments, yet only the state goes out: no value call follows
    // it.
    platform::ShowProgressOnTaskbar(button, ProgressState::Error, 53, 157);
    platform::ShowProgressOnTaskbar(button, ProgressState::None, 0, 0);
    platform::ShowProgressOnTaskbar(button, ProgressState::Normal, 0, 0);  // no pages: no value
    EXPECT_EQ(button.calls, (std::vector<std::string>{"state normal", "value 0/157", "state normal", "value 53/157",
                                                      "state error", "state none", "state normal"}));
}

}  // namespace
