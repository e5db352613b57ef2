#pragma once
// A view in memory for the update session: it keeps what a run showed and the requests it
// posted, which the test then delivers by hand as a window's queue would.
#include <map>
#include <string>
#include <vector>

#include "update/UpdateView.h"

struct ViewMessage {
    std::string text;
    std::string caption;
    platform::MessageIcon icon;
};

class FakeUpdateView : public UpdateView {
public:
    // The last text of a status line; empty when none was shown.
    std::string Line(StatusLine line) const;

    void ShowStatus(StatusLine line, const std::string& text) override { lines[line] = text; }
    void ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    void BeginWaitCursor() override { ++waitCursorDepth; }
    void EndWaitCursor() override { --waitCursorDepth; }
    void LockControls(RunLock lock, int port) override { locks.push_back({lock, port}); }
    void LabelRunButton(bool armed) override { runButtonSaysCancel = armed; }
    void ReleasePortButtons() override { ++portButtonReleases; }
    void ReleaseControls() override { ++controlReleases; }
    void DisableUpdates() override { updatesDisabled = true; }
    void ShowProgress(platform::ProgressState state, int done, int total) override {
        progress.push_back({state, done, total});
    }
    void RequestAttention() override { ++attentionRequests; }
    void RedrawNow() override { ++redraws; }
    void PaintAndHandleOneMessage() override { ++handledMessages; }
    void PostTransferRequest() override { ++transferRequests; }
    void PostCancelRequest() override { ++cancelRequests; }
    bool CanRefreshPorts() const override { return refreshButton; }

    struct Lock {
        RunLock lock;
        int port;
        bool operator==(const Lock&) const = default;
    };
    struct Progress {
        platform::ProgressState state;
        int done;
        int total;
        bool operator==(const Progress&) const = default;
    };

    std::map<StatusLine, std::string> lines;
    std::vector<ViewMessage> messages;
    std::vector<Lock> locks;
    std::vector<Progress> progress;
    int waitCursorDepth = 0;
    bool runButtonSaysCancel = false;
    bool updatesDisabled = false;
    int portButtonReleases = 0;
    int controlReleases = 0;
    int attentionRequests = 0;
    int redraws = 0;
    int handledMessages = 0;
    int transferRequests = 0;
    int cancelRequests = 0;
    bool refreshButton = true;  // the window has Refresh Serial Ports; a terminal has not
};
