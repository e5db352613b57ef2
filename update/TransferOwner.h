#pragma once
// What the page transfer needs of its owner, the update session: the one way it reaches the
// user, the Base link and the run's state. Tests put in a fake.
#include <cstdint>
#include <string>

#include "platform/Dialog.h"
#include "update/TransferReport.h"
#include "update/UpdateView.h"

class TransferOwner {
public:
    virtual void ShowStatus(StatusLine line, const std::string& text) = 0;
    // A run's failure: its message, with the progress showing the error while it is up.
    virtual void ShowFailure(const std::string& text, platform::MessageIcon icon) = 0;
    // The success message.
    virtual void ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon icon) = 0;
    // The pages accepted of all, where the desktop shows a run's progress.
    virtual void ShowProgress(platform::ProgressState state, int done, int total) = 0;
    virtual void RequestAttention() = 0;
    // A full repaint; one paint request and one handled message, where an abort is heard.
    virtual void RedrawNow() = 0;
    virtual void PaintAndHandleOneMessage() = 0;

    virtual void StopBaseLink() = 0;
    virtual void BusyWait(std::uint32_t ms) = 0;
    virtual bool IsAbortRequested() const = 0;

    // Checks the run's firmware file once more before the Base is asked for anything.
    virtual bool RecheckFirmwareFile() = 0;
    // The port of a successful update, offered first next time.
    virtual void StoreUpdatedPort(int port) = 0;
    // The pages so far, k of n: once as the pages begin (0 of n), then after each accepted page.
    virtual void OnPageAccepted(const TransferReport& sofar) = 0;
    // The transfer's outcome is decided and the Base link stopped; only the box that tells the
    // end may follow, and the run's record is due before it.
    virtual void OnOutcomeKnown(const TransferReport& report) = 0;

protected:
    ~TransferOwner() = default;
};
