#pragma once
// The update window in a terminal: for machines without a display and for scripted updates.
// Status lines and message boxes are printed as they change; the program's TerminalRun says
// when a run begins and when the window may end.
#include <cstdio>

#include "platform/Dialog.h"
#include "platform/TerminalRun.h"

namespace platform {

struct TerminalOptions {
    int input = 0;                    // file descriptor of the user's keys
    std::FILE* output = stdout;
    bool inputIsTerminal = false;     // a user can press Enter
    bool outputIsTerminal = false;    // the progress line is rewritten in place
    int interruptFd = -1;             // readable when the user interrupts (Ctrl+C)
};

class TerminalDialogBackend : public DialogBackend {
public:
    explicit TerminalDialogBackend(TerminalOptions options) : m_options(options) {}
    int RunModal(CDialog& dialog, const DialogTemplate& layout) override;

private:
    TerminalOptions m_options;
    int m_depth = 0;
};

// Installs the interrupt handling of the program, in the terminal as in a window, and returns
// the descriptor that reports SIGINT, SIGTERM and SIGHUP; SIGPIPE and SIGXFSZ are ignored, so
// the writes they stand for fail instead. It also notes when the terminal changes its size.
int InstallInterruptPipe();
// True once after each change of the terminal's size.
bool TakeTerminalResized();
// Whether a change of size waits to be taken, without taking it.
bool TerminalResizePending();

}  // namespace platform
