#pragma once
// What the update session needs of a window: the one way the run reaches the user.
// The update window implements it; tests put in a fake.
#include <string>

#include "platform/Dialog.h"

// The window's status lines that a run writes.
enum class StatusLine { BootLoader, FirmwareFile, Progress, Result, Step };

// How far a run holds the window's controls.
enum class RunLock {
    Armed,     // only Cancel Update and the port in use; Done, Contact, Refresh and Close greyed
    Transfer,  // Begin Update, Done, Refresh and Contact disabled as well
};

class UpdateView {
public:
    virtual ~UpdateView() = default;

    virtual void ShowStatus(StatusLine line, const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon icon) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Locks the controls for a run on port; the port's own button stays usable.
    virtual void LockControls(RunLock lock, int port) = 0;
    // Labels the run button: "Cancel Update" while armed, "Begin Update" otherwise.
    virtual void LabelRunButton(bool armed) = 0;
    // Enables every port button that has a port.
    virtual void ReleasePortButtons() = 0;
    // Enables the run button, Done, Refresh, Contact and the Close command again.
    virtual void ReleaseControls() = 0;
    // No update can start until the firmware file checks out again.
    virtual void DisableUpdates() = 0;

    // The pages accepted of all, where the desktop shows a run's progress; Error after a failure
    // until its message is dismissed, None once a run is over.
    virtual void ShowProgress(platform::ProgressState state, int done, int total) = 0;
    // A run has ended and its message follows: a user who looks elsewhere is called back.
    virtual void RequestAttention() = 0;

    // Repaints the whole window at once.
    virtual void RedrawNow() = 0;
    // Posts a paint request and handles one pending message of the window's queue.
    virtual void PaintAndHandleOneMessage() = 0;
    // Asked of the window's queue, so each runs after the running handler has returned.
    virtual void PostTransferRequest() = 0;
    virtual void PostCancelRequest() = 0;
    // Whether the user can press Refresh Serial Ports; advice names it only then.
    virtual bool CanRefreshPorts() const = 0;
};
