// The terminal window's event loop: posted messages, the timer, Enter and interrupts.
#include <poll.h>
#include <unistd.h>

#include "platform/terminal/QuietInput.h"
#include "platform/terminal/TerminalWindow.h"
#include "platform/terminal/TerminalText.h"

namespace platform {

// The status lines that have something to say, then the radio buttons as the port list.
void TerminalWindow::PrintStart() {
    for (const ControlTemplate& control : m_dialog.Layout().controls) {
        if ((control.style & StyleStatusLine) == 0) continue;
        const std::string& text = m_controls[control.id].text;
        if (!text.empty()) std::fprintf(m_options.output, "%s\n", Shown(text).c_str());
    }
    std::string ports;
    for (const ControlTemplate& control : m_dialog.Layout().controls) {
        const Control& port = m_controls[control.id];
        if (control.kind != ControlKind::RadioButton || !port.visible) continue;
        std::string entry = std::string(port.checked ? "(*) " : "( ) ") + port.text;
        if (!port.toolTip.empty()) entry += "  " + port.toolTip;
        ports += Shown("  " + entry) + "\n";
    }
    std::fprintf(m_options.output, "Serial ports:\n%s", ports.empty() ? "  none\n" : ports.c_str());
    std::fflush(m_options.output);
}

void TerminalWindow::Run(TerminalRun& run) {
    const QuietInput quiet(m_options.inputIsTerminal ? m_options.input : -1);
    m_run = &run;
    PrintStart();
    m_begun = true;
    // An interrupt that came while the window was made (a port list that took long to read)
    // ends the program as one before anything starts: no port is opened after it.
    CheckInterrupt();
    bool going = !run.Finished() && run.Start(*this);
    if (!going) CheckInterrupt();
    while (going && !run.Finished()) {
        if (!HandleOnePending()) WaitForEvent();
        going = !m_ended;
    }
    EndPendingProgressLine();
    run.Finish(*this);
    if (!m_ended) m_dialog.Dispatch(EventKind::Command, kIdCancel);
    m_ended = true;
    m_run = nullptr;
}

bool TerminalWindow::HandleOnePending() {
    if (!m_posted.empty()) {
        Posted next = m_posted.front();
        m_posted.pop_front();
        m_dialog.Dispatch(EventKind::Message, next.message, next.wParam, next.lParam);
        return true;
    }
    if (m_timerRunning && MillisecondsToTimer() == 0) {
        m_timerDue = Clock::now() + m_timerPeriod;
        m_dialog.Dispatch(EventKind::Timer, 0, m_timerId);
        return true;
    }
    return false;
}

int TerminalWindow::MillisecondsToTimer() const {
    if (!m_timerRunning) return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_timerDue - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

void TerminalWindow::WaitForEvent() {
    pollfd fds[2] = {{m_options.interruptFd, POLLIN, 0}, {-1, POLLIN, 0}};
    if (m_options.inputIsTerminal && m_inputOpen) fds[1].fd = m_options.input;
    const int ready = poll(fds, 2, MillisecondsToTimer());
    RedrawIfResized();  // a resize ends the wait (EINTR)
    if (ready <= 0) return;
    if (fds[0].revents & POLLIN) OnInterrupt();
    if (fds[1].revents & (POLLIN | POLLHUP)) OnInput();
}

// A long handler (the transfer) lets interrupts through between its steps.
void TerminalWindow::CheckInterrupt() {
    pollfd watch{m_options.interruptFd, POLLIN, 0};
    if (m_options.interruptFd >= 0 && poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN)) OnInterrupt();
}

void TerminalWindow::OnInput() {
    char buffer[256];
    ssize_t got = read(m_options.input, buffer, sizeof buffer);
    if (got <= 0) {
        m_inputOpen = false;
        return;
    }
    bool enter = false;
    for (ssize_t i = 0; i < got; ++i) enter = enter || buffer[i] == '\n';
    if (enter && m_run != nullptr) m_run->OnEnter(*this);
}

// One byte for each signal, so a second Ctrl+C is a second interrupt even when both are queued.
void TerminalWindow::OnInterrupt() {
    char byte = 0;
    while (read(m_options.interruptFd, &byte, 1) == 1) {
        EndPendingProgressLine();
        if (m_run != nullptr) m_run->OnInterrupt(*this);
    }
}

}  // namespace platform
