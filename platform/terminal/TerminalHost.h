#pragma once
// The update window in a terminal: for machines without a display and for scripted updates.
// Status lines and message boxes are printed as they change; Enter presses Begin Update.
#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "platform/Dialog.h"

namespace platform {

struct TerminalOptions {
    int input = 0;                    // file descriptor of the user's keys
    std::FILE* output = stdout;
    bool inputIsTerminal = false;     // wait for Enter; otherwise Begin Update is pressed at once
    bool outputIsTerminal = false;    // the progress line is rewritten in place
    int interruptFd = -1;             // readable when the user interrupts (Ctrl+C)
};

// Exit statuses of a terminal run.
constexpr int kExitSuccess = 0;
constexpr int kExitFailed = 1;
constexpr int kExitNothingToDo = 2;
constexpr int kExitInterrupted = 130;

class TerminalDialogBackend : public DialogBackend {
public:
    explicit TerminalDialogBackend(TerminalOptions options) : m_options(options) {}
    int RunModal(CDialog& dialog, const DialogTemplate& layout) override;
    // 0 only when the run ended with the success message.
    int ExitStatus() const { return m_exitStatus; }

private:
    TerminalOptions m_options;
    int m_depth = 0;
    int m_exitStatus = kExitNothingToDo;
};

// Installs the Ctrl+C handling for a terminal run and returns the descriptor that reports it.
int InstallInterruptPipe();

}  // namespace platform
