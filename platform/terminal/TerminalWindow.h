/*
 * Keeps a dialog's controls as plain records and prints their changes as lines, with one event
 * loop in place of a window system. Posted messages and timer ticks pass through HandleOnePending
 * to the dialog, while Enter and interrupts go to the TerminalRun. A long handler calls
 * PostPaintAndHandleOneMessage to let one waiting event in between its steps. The progress text
 * stays on an open line that is redrawn in place, so messages and other status lines end it first.
 */
#pragma once
// One dialog shown in a terminal: the DialogHost that the terminal backend attaches.
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <string>

#include "platform/Dialog.h"
#include "platform/terminal/TerminalHost.h"
#include "platform/terminal/TerminalText.h"

namespace platform {

class TerminalWindow : public DialogHost, public TerminalConsole {
public:
    TerminalWindow(CDialog& dialog, const TerminalOptions& options);

    // Prints the window's start, then handles its events until the run is finished.
    void Run(TerminalRun& run);

    // TerminalConsole
    void PrintLine(const std::string& text) override;
    void PrintError(const std::string& text) override;
    bool InputIsTerminal() const override { return m_options.inputIsTerminal; }
    bool ShowsUtf8() const override { return TerminalIsUtf8(); }

    void SetWindowText(const std::string& text) override;
    void SetDlgItemText(int id, const std::string& text) override;
    std::string GetDlgItemText(int id) const override;
    void EnableDlgItem(int id, bool enable) override;
    bool IsDlgItemEnabled(int id) const override;
    void ShowDlgItem(int id, bool show) override;
    void SetDlgItemToolTip(int id, const std::string& text) override;
    void CheckRadioButton(int first, int last, int check) override;
    int GetCheckedRadioButton(int first, int last) const override;
    void FocusDlgItem(int) override {}
    void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void PostMessage(unsigned message, WParam wParam, LParam lParam) override;
    unsigned SetTimer(unsigned id, unsigned periodMs) override;
    void KillTimer(unsigned id) override;
    void RedrawNow() override {}
    void PostPaintAndHandleOneMessage() override;
    bool AppendSystemMenuEntry(unsigned, const std::string&) override { return false; }
    void EnableSystemMenuCommands(bool) override {}
    void GetScreenSize(int& width, int& height) const override;
    void GetWindowRect(int& left, int& top, int& width, int& height) const override;
    void MoveWindow(int, int) override {}
    void EndDialog(int result) override;
    bool HasButtons() const override { return false; }

    bool Ended() const { return m_ended; }

private:
    struct Control {
        unsigned style = 0;
        std::string text;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
        std::string toolTip;
    };
    struct Posted {
        unsigned message;
        WParam wParam;
        LParam lParam;
    };
    using Clock = std::chrono::steady_clock;

    std::string Shown(const std::string& text, bool keepLineBreaks = false) const;
    void PrintStart();
    void PrintStatus(int id, const std::string& text);
    void EndPendingProgressLine();
    void DrawProgressLine();
    void RedrawIfResized();
    bool HandleOnePending();
    void WaitForEvent();
    void CheckInterrupt();
    void OnInput();
    void OnInterrupt();
    // Result is poll's timeout: -1 without a timer, so the wait has no limit, and 0 once due.
    // Fractions are cut off, so 0.4 ms left already counts as due.
    int MillisecondsToTimer() const;

    CDialog& m_dialog;
    TerminalOptions m_options;
    std::map<int, Control> m_controls;
    // Served oldest first, and before a due timer tick.
    std::deque<Posted> m_posted;
    bool m_timerRunning = false;
    unsigned m_timerId = 0;
    std::chrono::milliseconds m_timerPeriod{0};
    // Set anew from the moment a tick is handled, so late ticks are not made up: with a period of
    // 100 ms, one handled at 130 is next due at 230.
    Clock::time_point m_timerDue;
    // Set only while Run executes; a null here makes Enter do nothing and the progress line go
    // without its addition.
    TerminalRun* m_run = nullptr;
    bool m_ended = false;
    // Until PrintStart is done, changed status texts are just stored; printing them earlier would
    // show them twice.
    bool m_begun = false;
    // Cleared at end of input or a failed read; polling a closed input again would return at once
    // and keep the loop spinning.
    bool m_inputOpen = true;
    bool m_progressPending = false;  // the last printed line is a progress line without its end
    std::string m_progressText;      // the window's progress line as the session set it
    int m_width = -1;                // the terminal's columns; -1 until read, 0 when unknown
    // Tells how far the cursor must climb after a resize: 100 columns on a terminal narrowed to 40
    // leave 2 rows above it.
    std::size_t m_shownColumns = 0;  // the columns of the progress line as drawn last
};

}  // namespace platform
