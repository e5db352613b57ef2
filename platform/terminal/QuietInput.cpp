#include "platform/terminal/QuietInput.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace platform {

namespace {

// Set before the handlers are installed and cleared after they are gone: the handlers only read.
int g_fd = -1;
termios g_saved{};
termios g_quiet{};

// The signals whose default ends the program; SIGINT, SIGTERM and SIGHUP end it by the run's own path.
constexpr int kEndingSignals[] = {SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
struct sigaction g_previous[sizeof kEndingSignals / sizeof kEndingSignals[0]]{};
struct sigaction g_previousStop{};
struct sigaction g_previousContinue{};

// The handlers keep errno as the interrupted code had it.
void Restore() {
    const int saved = errno;
    tcsetattr(g_fd, TCSANOW, &g_saved);
    errno = saved;
}

void OnEndingSignal(int number) {
    Restore();
    signal(number, SIG_DFL);
    raise(number);
}

// Stopped with the user's modes, and quiet again on continue. SIGSTOP stops where the default
// of SIGTSTP would be dropped (a process group without a shell above it).
void OnStop(int) {
    Restore();
    raise(SIGSTOP);
}

void OnContinue(int) {
    const int saved = errno;
    tcsetattr(g_fd, TCSANOW, &g_quiet);
    errno = saved;
}

void Install(int number, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, previous);
}

}  // namespace

QuietInput::QuietInput(int fd) {
    if (fd < 0 || isatty(fd) != 1 || tcgetattr(fd, &g_saved) != 0) return;
    g_fd = fd;
    g_quiet = g_saved;
    g_quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i)
        Install(kEndingSignals[i], OnEndingSignal, &g_previous[i]);
    Install(SIGTSTP, OnStop, &g_previousStop);
    Install(SIGCONT, OnContinue, &g_previousContinue);
    tcsetattr(fd, TCSANOW, &g_quiet);
}

QuietInput::~QuietInput() {
    if (g_fd < 0) return;
    Restore();
    for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i)
        sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    sigaction(SIGTSTP, &g_previousStop, nullptr);
    sigaction(SIGCONT, &g_previousContinue, nullptr);
    g_fd = -1;
}

}  // namespace platform
