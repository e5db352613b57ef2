#pragma once
// How one press of Begin Update ended. The session records it; the exit status, the run record
// and the tests read it, never a caption or a button text.
#include <string>

enum class OutcomeKind {
    Pending,      // no run has ended yet
    Succeeded,
    Failed,
    Cancelled,    // by the user while armed
    Interrupted,  // by an interrupt of the terminal host
    NotStarted,
};

enum class FailureKind {
    None,
    // Begin sequence
    PortUnavailable,    // the port would not open, even after asking the companion
    FirmwareCheck,      // the firmware file could not be opened at Begin or before the transfer
    PageImage,          // the page image could not be built
    FirmwareChanged,    // the firmware read at Begin is not the one that the package lists
    PortLost,           // the device went away: while armed, or under the transfer's step that failed
    // Handshake and transfer
    NoResponse,
    InvalidVersion,
    NoReady,
    InvalidReady,
    TempFileOpen,
    EmptyFirmware,
    PageUnreadable,
    NoPageResponse,
    PageNotAccepted,
    SentBytesDiffer,    // the pages sent are not the firmware that was checked
    EndMarkerUnsent,    // the end marker's write failed: the module never heard it
};

enum class NotStartedReason {
    None,
    NothingToUpdate,  // no firmware, or no port to begin with
    NoChosenPort,     // an unattended run whose command line named no listed port
    TracePathRefused, // /T named a file that a trace may not replace
};

struct RunOutcome {
    OutcomeKind kind = OutcomeKind::Pending;
    FailureKind failure = FailureKind::None;
    NotStartedReason reason = NotStartedReason::None;

    static RunOutcome Success() { return {OutcomeKind::Succeeded}; }
    static RunOutcome Failure(FailureKind kind) { return {OutcomeKind::Failed, kind}; }
    static RunOutcome Of(OutcomeKind kind) { return {kind}; }
    static RunOutcome NotStartedFor(NotStartedReason why) { return {OutcomeKind::NotStarted, FailureKind::None, why}; }
    friend bool operator==(const RunOutcome&, const RunOutcome&) = default;
};

// One fixed word per outcome, for records that people and scripts read.
std::string OutcomeWord(const RunOutcome& outcome);
