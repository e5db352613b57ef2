/*
 * Turns a run's outcome into one fixed word: its kind decides first, then a failure or a run that
 * did not start is narrowed by its failure kind or reason. The word becomes the history's outcome
 * column and part of the trace's file name, so it has to stay fit for a file name.
 */
#include "update/RunOutcome.h"

namespace {

const char* FailureWord(FailureKind kind) {
    switch (kind) {
        case FailureKind::None: return "failed";
        case FailureKind::PortUnavailable: return "port-unavailable";
        case FailureKind::FirmwareCheck: return "firmware-unavailable";
        case FailureKind::PageImage: return "page-image-failed";
        case FailureKind::FirmwareChanged: return "firmware-changed";
        case FailureKind::PortLost: return "port-lost";
        case FailureKind::NoResponse: return "no-response";
        case FailureKind::InvalidVersion: return "invalid-version";
        case FailureKind::NoReady: return "no-ready";
        case FailureKind::InvalidReady: return "invalid-ready";
        case FailureKind::TempFileOpen: return "temp-file-failed";
        case FailureKind::EmptyFirmware: return "empty-firmware";
        case FailureKind::PageUnreadable: return "page-unreadable";
        case FailureKind::NoPageResponse: return "no-page-response";
        case FailureKind::PageNotAccepted: return "page-rejected";
        case FailureKind::SentBytesDiffer: return "sent-bytes-differ";
        case FailureKind::EndMarkerUnsent: return "end-marker-unsent";
    }
    // With no default label above, a compiler can warn of a kind left out; such a kind reads as
    // "failed".
    return "failed";
}

}  // namespace

std::string OutcomeWord(const RunOutcome& outcome) {
    switch (outcome.kind) {
        case OutcomeKind::Pending: return "pending";
        case OutcomeKind::Succeeded: return "success";
        case OutcomeKind::Failed: return FailureWord(outcome.failure);
        case OutcomeKind::Cancelled: return "cancelled";
        case OutcomeKind::Interrupted: return "interrupted";
        case OutcomeKind::NotStarted:
            // The other reasons, such as NothingToUpdate, share "not-started".
            return outcome.reason == NotStartedReason::NoChosenPort ? "no-port-chosen" : "not-started";
    }
    return "pending";
}
