/*
 * Routes window events to a dialog's message map and decides whether the window may close.
 * Dispatch tries the map's entries in order and falls back to OnOK and OnCancel for commands 1 and
 * 2; RequestClose sends command 2 down the same path. Window operations go through m_host, so a
 * backend must be attached before they are called.
 */
#include "platform/Dialog.h"

#include <algorithm>
#include <stdexcept>

#include "platform/TextEscape.h"

namespace platform {

namespace {
DialogBackend* g_backend = nullptr;

bool MatchesById(EventKind kind) {
    return kind == EventKind::Command || kind == EventKind::Message || kind == EventKind::Notify;
}

// The payload entries dereference their pointer unchecked, so a null one has to be stopped before
// the map is searched.
bool HasItsPayload(EventKind kind, const EventArgs& args) {
    switch (kind) {
        case EventKind::Paint: return args.paint != nullptr;
        case EventKind::CtlColor: return args.look != nullptr;
        case EventKind::Notify: return args.notification != nullptr;
        default: return true;
    }
}
}  // namespace

void CDialog::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
    m_host->MessageBox(EscapeText(text, EscapeRules{true}), EscapeText(caption), icon);
}

DialogBackend& CurrentDialogBackend() {
    if (g_backend == nullptr) throw std::logic_error("no dialog backend chosen");
    return *g_backend;
}

void SetDialogBackend(DialogBackend* backend) { g_backend = backend; }

int CDialog::DoModal() { return CurrentDialogBackend().RunModal(*this, m_layout); }

CDialog::DispatchResult CDialog::Dispatch(EventKind kind, unsigned id, const EventArgs& args) {
    if (!HasItsPayload(kind, args)) return {false, 0};
    for (const MessageEntry& entry : GetMessageMap()) {
        // Kinds outside MatchesById ignore the id, so their first entry wins: a second Timer entry
        // would never run.
        if (entry.kind != kind || (MatchesById(kind) && entry.id != id)) continue;
        MsgResult result = entry.invoke(*this, args);
        // Zero means the handler declined; the event then counts as unhandled, and later entries
        // are not tried.
        if (kind == EventKind::SysCommand) return {result != 0, 0};
        return {true, result};
    }
    // Reached only when the map has no entry for the command, so an entry for id 1 replaces OnOK.
    if (kind == EventKind::Command && id == kIdOk) {
        OnOK();
        return {true, 0};
    }
    if (kind == EventKind::Command && id == kIdCancel) {
        OnCancel();
        return {true, 0};
    }
    return {false, 0};
}

void CDialog::EnableSystemMenuCommands(bool enable) {
    m_systemMenuCommandsEnabled = enable;
    m_host->EnableSystemMenuCommands(enable);
}

bool CDialog::HasControl(int id) const {
    for (const ControlTemplate& control : m_layout.controls)
        if (control.id == id) return true;
    return false;
}

bool CDialog::MayClose(CloseRequest request) const {
    if (request == CloseRequest::CloseCommand) return m_systemMenuCommandsEnabled;
    return !HasControl(kIdCancel) || m_host->IsDlgItemEnabled(kIdCancel);
}

bool CDialog::RequestClose(CloseRequest request) {
    if (!MayClose(request)) return false;
    // The handler may still keep the window open; the result is not looked at.
    Dispatch(EventKind::Command, kIdCancel);
    return true;
}

// On a screen 1000 high, a window of 600 gets top 100; one of 1200 would get -50 and is held at 0.
void CDialog::PlaceByQuarterRule() {
    int screenWidth = 0, screenHeight = 0, left = 0, top = 0, width = 0, height = 0;
    m_host->GetScreenSize(screenWidth, screenHeight);
    m_host->GetWindowRect(left, top, width, height);
    // A window larger than the screen keeps its title bar and its first controls on it.
    m_host->MoveWindow(std::max(0, QuarterRuleLeft(screenWidth, width)), std::max(0, QuarterRuleTop(screenHeight, height)));
}

}  // namespace platform
