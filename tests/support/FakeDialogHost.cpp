/*
 * Stands in for the window system behind a dialog: control states live in memory, requests from
 * the dialog are recorded, and simulated user actions become dialog events. Create has to come
 * before any action, since those go through m_dialog, and Destroy clears that pointer again.
 * Nothing happens on its own: timer events and posted messages wait until the test calls Tick or
 * RunPostedMessages. FakeDialogBackend wraps this sequence into one modal run.
 */
#include "tests/support/FakeDialogHost.h"

void FakeDialogHost::Create(platform::CDialog& dialog) {
    m_dialog = &dialog;
    for (const platform::ControlTemplate& control : dialog.Layout().controls) {
        // Controls with id -1 cannot be told apart and would all share one entry.
        if (control.id == -1) continue;
        FakeControl& fake = m_controls[control.id];
        fake.text = std::string(control.text);
        fake.visible = (control.style & platform::StyleHidden) == 0;
    }
    // The host is attached after the controls are filled and before OnInitDialog, so that the
    // dialog can already read and change them while it sets itself up.
    dialog.AttachHost(this);
    dialog.OnInitDialog();
}

void FakeDialogHost::Destroy() {
    if (m_dialog == nullptr) return;
    // Sent while the host is still attached, so the handler can still reach its controls.
    m_dialog->Dispatch(platform::EventKind::Destroy, 0);
    m_dialog->AttachHost(nullptr);
    m_dialog = nullptr;
}

void FakeDialogHost::Click(int id) {
    // As with a real button, a click on a disabled or hidden control has no effect.
    if (Enabled(id) && Visible(id)) m_dialog->Dispatch(platform::EventKind::Command, static_cast<unsigned>(id));
}

void FakeDialogHost::PressEscape() { m_dialog->RequestClose(platform::CloseRequest::EscapeKey); }

void FakeDialogHost::CloseFromTitleBar() { m_dialog->RequestClose(platform::CloseRequest::CloseCommand); }

void FakeDialogHost::ChooseSystemMenu(unsigned command) {
    if (systemMenuCommandsEnabled) m_dialog->Dispatch(platform::EventKind::SysCommand, 0, command);
}

void FakeDialogHost::Tick() {
    // One call is one timer event, whatever period was set.
    if (timerRunning) m_dialog->Dispatch(platform::EventKind::Timer, 0, timerId);
}

void FakeDialogHost::RunPostedMessages() {
    while (!posted.empty()) {
        PostedMessage next = posted.front();
        // Removed before the dispatch, so messages posted by the handler join the queue and are
        // handled in this same loop. A handler that always posts another one would keep it running
        // for ever.
        posted.pop_front();
        m_dialog->Dispatch(platform::EventKind::Message, next.message, next.wParam, next.lParam);
    }
}

void FakeDialogHost::SetWindowText(const std::string& text) { windowTitles.push_back(text); }
void FakeDialogHost::SetDlgItemText(int id, const std::string& text) { m_controls[id].text = text; }
std::string FakeDialogHost::GetDlgItemText(int id) const { return m_controls[id].text; }
void FakeDialogHost::EnableDlgItem(int id, bool enable) { m_controls[id].enabled = enable; }
bool FakeDialogHost::IsDlgItemEnabled(int id) const { return m_controls[id].enabled; }
void FakeDialogHost::ShowDlgItem(int id, bool show) { m_controls[id].visible = show; }
void FakeDialogHost::SetDlgItemToolTip(int id, const std::string& text) { m_controls[id].toolTip = text; }

void FakeDialogHost::CheckRadioButton(int first, int last, int check) {
    // Clears the other buttons in the range; a value of check outside it leaves none checked.
    for (int id = first; id <= last; ++id) m_controls[id].checked = id == check;
}

int FakeDialogHost::GetCheckedRadioButton(int first, int last) const {
    for (int id = first; id <= last; ++id)
        if (m_controls[id].checked) return id;
    // Zero means that no button in the range is checked.
    return 0;
}

void FakeDialogHost::FocusDlgItem(int id) { focusedId = id; }

void FakeDialogHost::MessageBox(const std::string& text, const std::string& caption, platform::MessageIcon icon) {
    messageBoxes.push_back({text, caption, icon});
    // Runs after the box is recorded and before the dialog's call returns, so a test can act as if
    // the box were still open.
    if (onMessageBox) onMessageBox(messageBoxes.back());
}

void FakeDialogHost::BeginWaitCursor() {
    ++waitCursorDepth;
    // Never counted down, so a test can tell afterwards that the cursor was shown, while
    // waitCursorDepth tells whether each begin had its end.
    ++waitCursorShown;
}
void FakeDialogHost::EndWaitCursor() { --waitCursorDepth; }

void FakeDialogHost::PostMessage(unsigned message, platform::WParam wParam, platform::LParam lParam) {
    // Only queued: the handler does not run inside the call that posts.
    posted.push_back({message, wParam, lParam});
}

unsigned FakeDialogHost::SetTimer(unsigned id, unsigned periodMs) {
    // There is room for one timer. A second SetTimer replaces the first, and KillTimer with the
    // old id then does nothing.
    timerId = id;
    timerPeriod = periodMs;
    timerRunning = true;
    return id;
}

void FakeDialogHost::KillTimer(unsigned id) {
    if (id == timerId) timerRunning = false;
}

void FakeDialogHost::RedrawNow() { ++redrawCount; }

void FakeDialogHost::PostPaintAndHandleOneMessage() {
    ++paintAndMessageCount;
    // Takes the place of the one handled message, so a test can step in during a long operation,
    // for example with a click.
    if (onHandleOneMessage) onHandleOneMessage();
}

bool FakeDialogHost::AppendSystemMenuEntry(unsigned /*commandId*/, const std::string& text) {
    if (!hasSystemMenu) return false;
    systemMenuEntries.push_back(text);
    return true;
}

void FakeDialogHost::EnableSystemMenuCommands(bool enable) { systemMenuCommandsEnabled = enable; }

void FakeDialogHost::GetScreenSize(int& width, int& height) const {
    width = screenWidth;
    height = screenHeight;
}

void FakeDialogHost::GetWindowRect(int& left, int& top, int& width, int& height) const {
    left = windowLeft;
    top = windowTop;
    width = windowWidth;
    height = windowHeight;
}

void FakeDialogHost::MoveWindow(int left, int top) {
    windowLeft = left;
    windowTop = top;
}

void FakeDialogHost::EndDialog(int result) {
    // Only notes the result; the dialog stays attached until Destroy.
    ended = true;
    endResult = result;
}

// The whileOpen callback plays the part of the modal loop, and the dialog closes when it returns,
// even if EndDialog was not called. The host is local, so anything a test wants to keep must be
// copied out inside the callback.
int FakeDialogBackend::RunModal(platform::CDialog& dialog, const platform::DialogTemplate& layout) {
    opened.push_back(layout.resourceId);
    FakeDialogHost host;
    host.Create(dialog);
    if (whileOpen) whileOpen(dialog, host);
    host.Destroy();
    // Read after Destroy, so a result set while handling the Destroy event still counts.
    return host.endResult;
}
