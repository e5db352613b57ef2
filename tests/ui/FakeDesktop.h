#pragma once
// A stand-in for the desktop's xdg-open, first on PATH while it lives: each start writes down
// the arguments that it got. Children that the test started are collected at the end.
#include <chrono>
#include <string>
#include <vector>

#include "tests/support/TestFolder.h"

class FakeDesktop {
public:
    FakeDesktop();
    ~FakeDesktop();
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    // The argument lists of the starts so far, once at least `count` have ended, or what there
    // is when the time is up.
    std::vector<std::vector<std::string>> WaitForOpened(std::size_t count,
                                                        std::chrono::milliseconds limit = std::chrono::seconds(10));
    // True when this process has no child at all, running or ended: nothing was started.
    static bool NothingStarted();

private:
    std::vector<std::vector<std::string>> Opened() const;

    TestFolder m_folder;
    std::string m_oldPath;
};
