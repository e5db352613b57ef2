#include "app/TerminalUpdateRun.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>

#include "app/PortSwitch.h"
#include "app/ProgressEstimate.h"
#include "platform/Clock.h"
#include "resources/Resource.h"
#include "ui/WindowTexts.h"
#include "ui/ZELT_UpdateDlg.h"
#include "update/TransferTexts.h"
#include "update/UpdateSession.h"

TerminalUpdateRun::TerminalUpdateRun(CZELT_UpdateDlg& dialog, CUpdateSession& session, std::uint8_t cmdLinePort,
                                     std::vector<std::string> arguments)
    : m_dialog(dialog), m_session(session), m_cmdLinePort(cmdLinePort), m_arguments(std::move(arguments)) {}

// With nobody at the keyboard, only a port that the command line named is ever updated.
bool TerminalUpdateRun::Start(platform::TerminalConsole& console) {
    m_started = true;
    // The trace would replace the file that /T names: a wrong one is refused before any port opens.
    if (const TracePathProblem problem = m_session.CheckTracePath(); problem != TracePathProblem::None)
        return Refuse(console, NotStartedReason::TracePathRefused, TracePathRefusalText(problem, m_session.TracePath()));
    if (!m_dialog.CanBeginUpdate())
        return Refuse(console, NotStartedReason::NothingToUpdate, "No update can be started.");
    if (console.InputIsTerminal()) {
        console.PrintLine("Press Enter to begin the update (Enter again cancels; Ctrl+C stops).");
        return true;
    }
    const PortSwitchCheck portSwitch =
        CheckPortSwitches(m_arguments, [this](int port) { return m_dialog.IsPortListed(port); });
    if (portSwitch.problem != PortSwitchProblem::None)
        return Refuse(console, NotStartedReason::NoChosenPort, PortSwitchRefusalText(portSwitch));
    if (m_cmdLinePort == kNoCommandLinePort || !m_dialog.IsPortListed(m_cmdLinePort))
        return Refuse(console, NotStartedReason::NoChosenPort,
                      "No update without a keyboard unless /C<n> names one of the serial ports listed above.");
    PressBegin(console);
    return true;
}

bool TerminalUpdateRun::Refuse(platform::TerminalConsole& console, NotStartedReason reason, const std::string& why) {
    console.PrintLine(why);
    m_own = RunOutcome::NotStartedFor(reason);
    return false;
}

// The window shows its instructions all along; the terminal says what the run is doing, the
// Base's preparation (about 2 s) and then the wait for the indicator, with its procedure.
void TerminalUpdateRun::PressBegin(platform::TerminalConsole& console) {
    if (!m_dialog.CanBeginUpdate()) return;
    m_pressed = true;
    console.PrintLine("Preparing the Base on COM" + std::to_string(m_dialog.ChosenPort()) + "...");
    m_dialog.Dispatch(platform::EventKind::Command, IDC_BEGIN_UPDATE);
    if (!m_session.IsArmed()) return;
    console.PrintLine("Waiting for the indicator to start its update:");
    std::istringstream steps(IndicatorProcedureText());
    for (std::string step; std::getline(steps, step);) console.PrintLine(step);
}

// Enter presses Begin Update, and Cancel Update while a run is armed.
void TerminalUpdateRun::OnEnter(platform::TerminalConsole& console) {
    if (!m_pressed)
        PressBegin(console);
    else if (m_session.IsArmed() && !m_session.IsReadySeen())
        m_dialog.Dispatch(platform::EventKind::Command, IDC_BEGIN_UPDATE);
}

// From a window as from the terminal: an interrupt says how the program ends, so the run the
// window's own Begin Update started is followed to its end.
// Once the transfer is decided there is nothing left to stop: the run ends as it went, and only
// the box that tells it is closed.
void TerminalUpdateRun::OnInterrupt(platform::TerminalConsole& console) {
    m_interrupted = true;
    if (m_session.IsEnding()) return;
    if (m_session.IsTransferring() || m_session.IsReadySeen()) return InterruptTransfer(console);
    console.PrintLine("Interrupted.");
    if (m_session.Interrupt()) return;
    m_own = RunOutcome::Of(OutcomeKind::Interrupted);
    m_pressed = false;
}

// Stopping half-way leaves the module without working firmware, so the first interrupt only warns.
void TerminalUpdateRun::InterruptTransfer(platform::TerminalConsole& console) {
    if (++m_transferInterrupts == 1) {
        console.PrintLine("Interrupt: the transfer is being completed, because stopping it half-way leaves the "
                          "module without working firmware until it is updated again. Interrupt once more to "
                          "abort it.");
        return;
    }
    m_session.AbortTransfer();
}

bool TerminalUpdateRun::OnlyEndMessageLeft() const { return FollowsSession() && m_session.IsEnding(); }

bool TerminalUpdateRun::Finished() const {
    if (m_own.kind != OutcomeKind::Pending) return true;
    return FollowsSession() && m_session.IsIdle() && m_session.Outcome().kind != OutcomeKind::Pending;
}

// A slow adapter shows itself in every run: the pace of the pages against the least the line allows.
void TerminalUpdateRun::Finish(platform::TerminalConsole& console) {
    if (m_pressed && m_session.PagesAccepted() > 0)
        console.PrintLine(LinePaceLine(m_session.LastTransfer(), m_session.PagesMs(), console.ShowsUtf8()));
    // A run is cancelled only while it waits for the indicator, before any page went out.
    if (Outcome().kind == OutcomeKind::Cancelled)
        console.PrintLine("Cancelled: no page was sent, and the module keeps its firmware.");
    if (m_pressed && m_session.HasRecord()) ReportRecord(console);
    if (Outcome().kind != OutcomeKind::Interrupted || m_transferInterrupts < 2) return;
    console.PrintLine("Interrupted: the transfer was aborted after page " + std::to_string(m_session.PagesAccepted()) +
                      " of " + std::to_string(m_session.PageCount()) + "; the module needs a new update.");
}

std::string TerminalUpdateRun::ProgressAddition() const {
    return ProgressEstimate(m_session.PagesAccepted(), m_session.PageCount(),
                            platform::TicksSince(m_session.PagesStartTick()));
}

// "Page 54 of 157, resent 0   34%  0:14 left": the page in flight, or the last one once all are in.
std::string TerminalUpdateRun::BriefProgress() const {
    const int total = m_session.PageCount();
    const int page = std::min(m_session.PagesAccepted() + 1, total);
    return "Page " + std::to_string(page) + " of " + std::to_string(total) + ", resent " +
           std::to_string(m_session.PagesResent()) + ProgressAddition();
}

RunOutcome TerminalUpdateRun::Outcome() const {
    if (m_own.kind != OutcomeKind::Pending) return m_own;
    return FollowsSession() ? m_session.Outcome() : RunOutcome{};
}

namespace {

// Why history.csv took no line, in the words a user can act on.
const char* ProblemText(platform::OpenProblem problem) {
    switch (problem) {
        case platform::OpenProblem::Locked: return "another run or program holds it locked";
        case platform::OpenProblem::Link: return "it is a link, which the program does not follow";
        case platform::OpenProblem::Folder: return "it is a folder";
        case platform::OpenProblem::NotAFile: return "it is not a regular file";
        case platform::OpenProblem::NoPermission: return "this user may not write it";
        case platform::OpenProblem::OtherOwner: return "it belongs to another user";
        default: return "it cannot be opened";
    }
}

// The console escapes what it prints: the paths come from the user's own folders.
void ReportHistory(const RecordResult& record, platform::TerminalConsole& console) {
    if (!record.blockedHistoryPath.empty())
        console.PrintError("The update history " + record.blockedHistoryPath +
                           " cannot be written: " + ProblemText(record.historyProblem) + ".");
    if (record.historyPending)
        console.PrintError("This run's line waits in " + record.historyPath + " until a later run can add it.");
    else if (!record.historyWritten && record.pendingProblem != platform::OpenProblem::None)
        console.PrintError("The record is missing: the update history " + record.historyPath +
                           " could not be written: " + ProblemText(record.pendingProblem) + ".");
    else if (!record.historyWritten)
        console.PrintError("The record is missing: the update history " + record.historyPath + " could not be written.");
    if (!record.refusedPendingPath.empty())
        console.PrintError("The lines waiting in " + record.refusedPendingPath + " were not added to the history: " +
                           (record.pendingState == PendingState::NotAHistory ? "it is no update history"
                                                                             : "it could not be read") +
                           ". The file is left as it is.");
}

}  // namespace

// A record that could not be written changes nothing of the run; the user is only told.
void TerminalUpdateRun::ReportRecord(platform::TerminalConsole& console) {
    const RecordResult& record = m_session.LastRecord();
    ReportHistory(record, console);
    if (!record.traceWritten) console.PrintError("The record is missing: the run's trace could not be written.");
    if (!record.extraTraceWritten) console.PrintError("The trace could not be written to " + record.extraTracePath + ".");
    // A failure's box names the trace already; printed once more, it would only repeat it.
    if (record.traceWritten && m_session.Outcome().kind != OutcomeKind::Succeeded && !m_session.TraceNamedInBox())
        console.PrintLine(kTraceOfRun + record.tracePath);
}
