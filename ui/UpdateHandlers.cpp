// The update window as the session's view: its handlers hand over to the session, and what
// the session reports lands in the window's lines, buttons and boxes.
#include "resources/Resource.h"
#include "ui/WindowTexts.h"
#include "ui/ZELT_UpdateDlg.h"

namespace {

// Switched off for a run and on again by ReleaseControls.
constexpr int kRunControls[] = {IDC_DONE, IDC_CONTACT_INFO, IDC_REFRESH_PORTS};

int StatusLineId(StatusLine line) {
    switch (line) {
        case StatusLine::BootLoader: return IDC_BOOT_LOADER_LINE;
        case StatusLine::FirmwareFile: return IDC_FIRMWARE_FILE_LINE;
        case StatusLine::Progress: return IDC_PROGRESS_LINE;
        case StatusLine::Result: return IDC_RESULT_LINE;
        case StatusLine::Step: return IDC_STEP_LINE;
    }
    // Reached only by a value outside the enumeration.
    return IDC_STEP_LINE;
}

}  // namespace

// One button both begins and cancels, and the session decides which. The port is -1 when no button
// is checked.
void CZELT_UpdateDlg::OnBeginUpdate() { m_session.ToggleUpdate(ChosenPort()); }

// Takes the same path as a press of the button, so the chosen port is read afresh here too.
platform::MsgResult CZELT_UpdateDlg::OnToggleUpdate(platform::WParam, platform::LParam) {
    OnBeginUpdate();
    return 1;
}

void CZELT_UpdateDlg::OnPollTimer(unsigned /*timerId*/) { m_session.OnPollTimer(); }

platform::MsgResult CZELT_UpdateDlg::OnDeviceReady(platform::WParam, platform::LParam) {
    m_session.OnDeviceReady();
    return 1;
}

// The button's own state is the only record of this: LockControls, DisableUpdates and
// ReleaseControls change the answer by switching the button.
bool CZELT_UpdateDlg::CanBeginUpdate() const { return Host()->IsDlgItemEnabled(IDC_BEGIN_UPDATE); }

void CZELT_UpdateDlg::ShowStatus(StatusLine line, const std::string& text) { SetDlgItemText(StatusLineId(line), text); }

void CZELT_UpdateDlg::ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon icon) {
    MessageBox(text, caption, icon);
}

void CZELT_UpdateDlg::ShowProgress(platform::ProgressState state, int done, int total) {
    Host()->ShowProgress(state, done, total);
}

void CZELT_UpdateDlg::EnableRunControls(bool enable) {
    for (int id : kRunControls) EnableDlgItem(id, enable);
}

// Armed: only the port in use, Cancel Update and nothing that could end the window.
void CZELT_UpdateDlg::LockControls(RunLock lock, int port) {
    // During a transfer the run button goes off as well, so it cannot be used to cancel. The
    // label, the port buttons and the system menu stay as they were.
    if (lock == RunLock::Transfer) {
        EnableDlgItem(IDC_BEGIN_UPDATE, false);
        EnableRunControls(false);
        return;
    }
    // The run button stays enabled in this case, since it now serves to cancel.
    LabelRunButton(true);
    for (int slot = 0; slot < kPortButtonCount; ++slot) {
        int listed = m_portTable[slot];
        // Empty slots are passed over. With ports 3, 7 and 12 listed and 7 in use, the buttons for
        // 3 and 12 go off.
        if (listed != -1 && listed != port) EnableDlgItem(IDC_PORT_1 + slot, false);
    }
    EnableRunControls(false);
    EnableSystemMenuCommands(false);
}

void CZELT_UpdateDlg::LabelRunButton(bool armed) {
    SetDlgItemText(IDC_BEGIN_UPDATE, RunButtonLabel(armed));
}

// Undoes both kinds of lock for these controls, and enables the run button whatever its state was
// before. The port buttons and the run button's label are not touched; EnablePortButtons and
// LabelRunButton see to those.
void CZELT_UpdateDlg::ReleaseControls() {
    EnableDlgItem(IDC_BEGIN_UPDATE, true);
    EnableRunControls(true);
    EnableSystemMenuCommands(true);
}

// Lasts only until something enables the button again, as ReleaseControls and a refresh of the
// ports can.
void CZELT_UpdateDlg::DisableUpdates() { EnableDlgItem(IDC_BEGIN_UPDATE, false); }

void CZELT_UpdateDlg::RedrawNow() { Host()->RedrawNow(); }

void CZELT_UpdateDlg::PaintAndHandleOneMessage() { Host()->PostPaintAndHandleOneMessage(); }

// Posts a message instead of calling the session directly; PostCancelRequest works the same way.
void CZELT_UpdateDlg::PostTransferRequest() { PostMessage(WM_DEVICE_READY); }

void CZELT_UpdateDlg::PostCancelRequest() { PostMessage(WM_TOGGLE_UPDATE); }
