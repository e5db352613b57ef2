// The terminal window's event loop: posted messages, the timer, Enter and Ctrl+C.
#include <poll.h>
#include <unistd.h>

#include "platform/terminal/TerminalWindow.h"
#include "platform/terminal/TerminalText.h"
#include "resources/Resource.h"

namespace platform {

void TerminalWindow::PrintStart() {
    for (int id : {IDC_FIRMWARE_FILE_LINE, IDC_FIRMWARE_VERSION_LINE})
        std::fprintf(m_options.output, "%s\n", EscapeForTerminal(m_controls[id].text).c_str());
    std::string ports;
    for (int id = IDC_PORT_1; id <= IDC_PORT_22; ++id) {
        const Control& port = m_controls[id];
        if (!port.visible) continue;
        ports += "  " + std::string(port.checked ? "(*) " : "( ) ") + EscapeForTerminal(port.text);
        if (!port.toolTip.empty()) ports += "  " + EscapeForTerminal(port.toolTip);
        ports += "\n";
    }
    std::fprintf(m_options.output, "Serial ports:\n%s", ports.empty() ? "  none\n" : ports.c_str());
    std::fflush(m_options.output);
}

int TerminalWindow::RunUpdate() {
    PrintStart();
    m_begun = true;
    if (!IsDlgItemEnabled(IDC_BEGIN_UPDATE)) {
        std::fprintf(m_options.output, "No update can be started.\n");
        return kExitNothingToDo;
    }
    if (m_options.inputIsTerminal) {
        std::fprintf(m_options.output, "Press Enter to begin the update (Enter again cancels; Ctrl+C stops).\n");
        std::fflush(m_options.output);
    } else {
        PressBegin();
    }
    for (CheckOutcome(); !m_ended; CheckOutcome()) {
        if (!HandleOnePending()) WaitForEvent();
    }
    EndPendingProgressLine();
    if (m_interrupted) return kExitInterrupted;
    return m_lastCaption == "Firmware Update Complete" && !m_cancelled ? kExitSuccess : kExitFailed;
}

void TerminalWindow::PressBegin() {
    if (!IsDlgItemEnabled(IDC_BEGIN_UPDATE)) return;
    m_pressed = true;
    m_dialog.Dispatch(EventKind::Command, IDC_BEGIN_UPDATE);
}

bool TerminalWindow::IsArmed() const { return GetDlgItemText(IDC_BEGIN_UPDATE) == "Cancel Update"; }

// Once Begin Update was pressed, the run is over when the window is idle again.
void TerminalWindow::CheckOutcome() {
    if (m_ended || !m_posted.empty() || IsArmed()) return;
    if (!m_pressed && !m_interrupted) return;
    m_dialog.Dispatch(EventKind::Command, kIdCancel);
    m_ended = true;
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
    if (poll(fds, 2, MillisecondsToTimer()) <= 0) return;
    if (fds[0].revents & POLLIN) OnInterrupt();
    if (fds[1].revents & (POLLIN | POLLHUP)) OnInput();
}

// Enter presses Begin Update, and Cancel Update while a run is armed.
void TerminalWindow::OnInput() {
    char buffer[256];
    ssize_t got = read(m_options.input, buffer, sizeof buffer);
    if (got <= 0) {
        m_inputOpen = false;
        return;
    }
    bool enter = false;
    for (ssize_t i = 0; i < got; ++i) enter = enter || buffer[i] == '\n';
    if (!enter) return;
    if (!m_pressed) {
        PressBegin();
    } else if (IsArmed()) {
        m_cancelled = true;
        m_dialog.Dispatch(EventKind::Command, IDC_BEGIN_UPDATE);
    }
}

// Ctrl+C cancels an armed run through the normal cancel path, or ends an idle window.
void TerminalWindow::OnInterrupt() {
    char drain[64];
    while (read(m_options.interruptFd, drain, sizeof drain) > 0) {
    }
    m_interrupted = true;
    EndPendingProgressLine();
    std::fprintf(m_options.output, "Interrupted.\n");
    if (IsArmed()) m_dialog.Dispatch(EventKind::Command, IDC_BEGIN_UPDATE);
}

}  // namespace platform
