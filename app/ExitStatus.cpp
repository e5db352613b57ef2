/*
 * Maps a run's outcome to the process's exit status; a cancelled run counts as failed, a pending
 * one as nothing done.
 */
#include "app/ExitStatus.h"

int ExitStatusOf(const RunOutcome& outcome) {
    switch (outcome.kind) {
        case OutcomeKind::Succeeded: return kExitSuccess;
        case OutcomeKind::Failed:
        case OutcomeKind::Cancelled: return kExitFailed;
        case OutcomeKind::Interrupted: return kExitInterrupted;
        case OutcomeKind::Pending:
        case OutcomeKind::NotStarted: return kExitNothingToDo;
    }
    return kExitNothingToDo;
}
