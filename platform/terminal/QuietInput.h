#pragma once
// While a run holds the terminal, keys are not echoed: an Enter during the pages would split
// the progress line. The terminal's modes are put back on every way out: the end of the run, an
// interrupt, a stop (Ctrl+Z, given back on continue) and the signals that end the program.

namespace platform {

class QuietInput {
public:
    // fd: the user's keys; nothing is changed when it is not a terminal.
    explicit QuietInput(int fd);
    ~QuietInput();
    QuietInput(const QuietInput&) = delete;
    QuietInput& operator=(const QuietInput&) = delete;
};

}  // namespace platform
