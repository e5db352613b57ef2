#pragma once
// The update in a terminal: when it begins, what Enter and interrupts do, and how it ends.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/TerminalRun.h"
#include "update/RunOutcome.h"

class CZELT_UpdateDlg;
class CUpdateSession;

class TerminalUpdateRun : public platform::TerminalRun {
public:
    // arguments: the command line as typed, for the strict reading of /C in a run without a keyboard.
    TerminalUpdateRun(CZELT_UpdateDlg& dialog, CUpdateSession& session, std::uint8_t cmdLinePort,
                      std::vector<std::string> arguments);

    bool Start(platform::TerminalConsole& console) override;
    void OnEnter(platform::TerminalConsole& console) override;
    void OnInterrupt(platform::TerminalConsole& console) override;
    bool OnlyEndMessageLeft() const override;
    bool Finished() const override;
    void Finish(platform::TerminalConsole& console) override;
    std::string ProgressAddition() const override;
    std::string BriefProgress() const override;

    // The run's outcome: the session's once Begin Update was pressed, else why none began.
    RunOutcome Outcome() const;
    // It says how the program ended: it ran in the terminal, or an interrupt reached the window.
    bool Started() const { return m_started || m_interrupted; }

private:
    bool Refuse(platform::TerminalConsole& console, NotStartedReason reason, const std::string& why);
    void PressBegin(platform::TerminalConsole& console);
    void InterruptTransfer(platform::TerminalConsole& console);
    void ReportRecord(platform::TerminalConsole& console);
    bool FollowsSession() const { return m_pressed || m_interrupted; }

    CZELT_UpdateDlg& m_dialog;
    CUpdateSession& m_session;
    std::uint8_t m_cmdLinePort;
    std::vector<std::string> m_arguments;
    bool m_started = false;
    bool m_pressed = false;
    bool m_interrupted = false;
    int m_transferInterrupts = 0;
    RunOutcome m_own;  // an outcome decided here, before any run began
};
