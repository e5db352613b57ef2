#include "platform/terminal/TerminalWindow.h"

#include <unistd.h>

#include <algorithm>

#include "platform/terminal/ProgressLine.h"
#include "platform/terminal/TerminalText.h"
#include "platform/terminal/WordWrap.h"

namespace platform {

TerminalWindow::TerminalWindow(CDialog& dialog, const TerminalOptions& options)
    : m_dialog(dialog), m_options(options) {
    for (const ControlTemplate& control : dialog.Layout().controls) {
        if (control.id == kNoControlId) continue;
        m_controls[control.id].text = std::string(control.text);
        m_controls[control.id].style = control.style;
    }
}

// On a terminal, every text is wrapped at blanks to its width as it is now.
std::string TerminalWindow::Shown(const std::string& text, bool keepLineBreaks) const {
    const std::string escaped = EscapeForTerminal(text, keepLineBreaks);
    return m_options.outputIsTerminal ? WrapToWidth(escaped, TerminalColumns(fileno(m_options.output))) : escaped;
}

void TerminalWindow::SetWindowText(const std::string& text) {
    EndPendingProgressLine();
    std::fprintf(m_options.output, "%s\n", Shown(text).c_str());
    std::fflush(m_options.output);
}

void TerminalWindow::SetDlgItemText(int id, const std::string& text) {
    Control& control = m_controls[id];
    bool changed = control.text != text;
    control.text = text;
    if (changed && m_begun && (control.style & StyleStatusLine) != 0) PrintStatus(id, text);
}

std::string TerminalWindow::GetDlgItemText(int id) const {
    auto found = m_controls.find(id);
    return found == m_controls.end() ? std::string() : found->second.text;
}

void TerminalWindow::EnableDlgItem(int id, bool enable) { m_controls[id].enabled = enable; }

bool TerminalWindow::IsDlgItemEnabled(int id) const {
    auto found = m_controls.find(id);
    return found != m_controls.end() && found->second.enabled;
}

void TerminalWindow::ShowDlgItem(int id, bool show) { m_controls[id].visible = show; }

void TerminalWindow::SetDlgItemToolTip(int id, const std::string& text) { m_controls[id].toolTip = text; }

void TerminalWindow::CheckRadioButton(int first, int last, int check) {
    for (int id = first; id <= last; ++id) m_controls[id].checked = id == check;
}

int TerminalWindow::GetCheckedRadioButton(int first, int last) const {
    for (int id = first; id <= last; ++id) {
        auto found = m_controls.find(id);
        if (found != m_controls.end() && found->second.checked) return id;
    }
    return 0;
}

// Caption on a line of its own, then the text exactly as the box shows it.
void TerminalWindow::MessageBox(const std::string& text, const std::string& caption, MessageIcon) {
    EndPendingProgressLine();
    std::fprintf(m_options.output, "\n%s\n%s", Shown(caption).c_str(), Shown(text, true).c_str());
    if (text.empty() || text.back() != '\n') std::fputc('\n', m_options.output);
    std::fputc('\n', m_options.output);
    std::fflush(m_options.output);
}

void TerminalWindow::PrintLine(const std::string& text) {
    EndPendingProgressLine();
    std::fprintf(m_options.output, "%s\n", Shown(text).c_str());
    std::fflush(m_options.output);
}

void TerminalWindow::PrintError(const std::string& text) {
    EndPendingProgressLine();
    std::fflush(m_options.output);
    const std::string escaped = EscapeForTerminal(text);
    const bool terminal = isatty(STDERR_FILENO) == 1;
    std::fprintf(stderr, "%s\n", (terminal ? WrapToWidth(escaped, TerminalColumns(STDERR_FILENO)) : escaped).c_str());
}

void TerminalWindow::PostMessage(unsigned message, WParam wParam, LParam lParam) {
    m_posted.push_back({message, wParam, lParam});
}

unsigned TerminalWindow::SetTimer(unsigned id, unsigned periodMs) {
    m_timerRunning = true;
    m_timerId = id;
    m_timerPeriod = std::chrono::milliseconds(periodMs);
    m_timerDue = Clock::now() + m_timerPeriod;
    return id;
}

void TerminalWindow::KillTimer(unsigned id) {
    if (id == m_timerId) m_timerRunning = false;
}

// The transfer lets one pending message through per page: a posted one, else a due tick.
// An interrupt is looked at here too, the one point where a transfer hears the user.
void TerminalWindow::PostPaintAndHandleOneMessage() {
    CheckInterrupt();
    RedrawIfResized();
    if (!m_posted.empty() || (m_timerRunning && MillisecondsToTimer() == 0)) HandleOnePending();
}

void TerminalWindow::GetScreenSize(int& width, int& height) const {
    width = 1024;
    height = 768;
}

void TerminalWindow::GetWindowRect(int& left, int& top, int& width, int& height) const {
    left = top = 0;
    width = 1024;
    height = 768;
}

void TerminalWindow::EndDialog(int) { m_ended = true; }

void TerminalWindow::PrintStatus(int id, const std::string& text) {
    if (text.empty()) return;  // a blanked line says nothing new
    bool progress = (m_controls[id].style & StyleProgressLine) != 0;
    if (progress && m_options.outputIsTerminal) {
        m_progressText = text;
        DrawProgressLine();
        m_progressPending = true;
    } else {
        EndPendingProgressLine();
        std::fprintf(m_options.output, "%s\n", Shown(text).c_str());
    }
    std::fflush(m_options.output);
}

// Drawn once more before it ends, so it shows the state the run left: 100% after the last page.
void TerminalWindow::EndPendingProgressLine() {
    if (!m_progressPending) return;
    DrawProgressLine();
    std::fputc('\n', m_options.output);
    m_progressPending = false;
}

// After a resize the terminal may have rewrapped the line drawn last onto several rows: the
// cursor goes up to its first row, and everything from there down is cleared before the line.
void TerminalWindow::DrawProgressLine() {
    if (m_width < 0 || TakeTerminalResized()) {
        m_width = TerminalColumns(fileno(m_options.output));
        if (const int rows = m_progressPending ? RewrappedRowsAbove(m_shownColumns, m_width) : 0; rows > 0)
            std::fprintf(m_options.output, "\r\033[%dA\033[J", rows);
    }
    const std::string addition = m_run != nullptr ? m_run->ProgressAddition() : std::string();
    const std::string brief = m_run != nullptr ? m_run->BriefProgress() : std::string();
    const std::string line = FitProgressLine(EscapeForTerminal(m_progressText) + addition, brief, m_width);
    std::fprintf(m_options.output, "\r\033[K%s", line.c_str());
    m_shownColumns = TextColumns(line);
}

// A resize is followed at once, not only at the progress line's next change.
void TerminalWindow::RedrawIfResized() {
    if (!m_progressPending || !TerminalResizePending()) return;
    DrawProgressLine();
    std::fflush(m_options.output);
}

}  // namespace platform
