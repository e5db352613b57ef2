#include "platform/terminal/TerminalHost.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "platform/Interrupts.h"
#include "platform/terminal/TerminalWindow.h"

namespace platform {

namespace {
int g_interruptWrite = -1;
volatile std::sig_atomic_t g_resized = 0;

void OnSignal(int) {
    NoteInterrupt();
    char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(g_interruptWrite, &byte, 1);
}

void OnResize(int) { g_resized = 1; }
}  // namespace

bool TerminalResizePending() { return g_resized != 0; }

bool TakeTerminalResized() {
    if (g_resized == 0) return false;
    g_resized = 0;
    return true;
}

int InstallInterruptPipe() {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    g_interruptWrite = fds[1];
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // A closed terminal window or a dropped session (SIGHUP) must not end a run half-way:
    // it stops the run as SIGTERM does.
    for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
    // The progress line is fitted to the terminal's width, read again after each resize.
    struct sigaction resize{};
    resize.sa_handler = OnResize;
    resize.sa_flags = SA_RESTART;
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, nullptr);
    // With the terminal or the reading end of a pipe gone, output fails instead of ending
    // the program; the run carries on without it. Past a file size limit (ulimit -f) a write
    // fails as on a full disk, and the run's end and its record are still taken care of.
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int number : {SIGPIPE, SIGXFSZ}) sigaction(number, &ignore, nullptr);
    return fds[0];
}

// The first window runs until the program's run is finished; a dialog it opens is shown and
// closed at once.
int TerminalDialogBackend::RunModal(CDialog& dialog, const DialogTemplate&) {
    TerminalWindow window(dialog, m_options);
    dialog.AttachHost(&window);
    ++m_depth;
    dialog.OnInitDialog();
    if (m_depth == 1 && CurrentTerminalRun() != nullptr) window.Run(*CurrentTerminalRun());
    dialog.Dispatch(EventKind::Destroy, 0);
    --m_depth;
    dialog.AttachHost(nullptr);
    return window.Ended() ? kIdCancel : kIdOk;
}

}  // namespace platform
