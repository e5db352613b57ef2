// The life of one update run: Begin, the armed wait for the indicator, Cancel and the stop.
#include "platform/Clock.h"
#include "resources/Resource.h"
#include "ui/ZELT_UpdateDlg.h"
#include "update/BaseCommands.h"
#include "update/TransferTexts.h"

namespace {

constexpr std::uint8_t kPollByte = 0xC0;
constexpr std::uint8_t kReadyByte = 0xD0;
// Blink tests these limits with > and only on a poll tick, so the real times round up: with ticks
// 500 ms apart, say, 1500 is not yet enough and the change comes at 2000.
constexpr std::uint32_t kBlinkShownMs = 1500;
constexpr std::uint32_t kBlinkBlankMs = 250;
constexpr std::uint32_t kStopWaitMs = 200;
// Locked and released together by the arming, the cancel and the transfer, so an id added here is
// covered in all three.
constexpr int kRunControls[] = {IDC_DONE, IDC_CONTACT_INFO, IDC_REFRESH_PORTS};

void EnableRunControls(CZELT_UpdateDlg& dialog, bool enable) {
    for (int id : kRunControls) dialog.EnableDlgItem(id, enable);
}

}  // namespace

void CZELT_UpdateDlg::OnBeginUpdate() {
    SetDlgItemText(IDC_STEP_LINE, "");
    m_crStepColor = platform::Color{0, 128, 0};
    ToggleUpdate();
}

platform::MsgResult CZELT_UpdateDlg::OnToggleUpdate(platform::WParam, platform::LParam) {
    OnBeginUpdate();
    return 1;
}

void CZELT_UpdateDlg::ToggleUpdate() {
    BeginWaitCursor();
    // One button serves both ways. A run whose ready byte was seen still counts as armed until
    // OnDeviceReady clears the flag.
    if (m_bUpdateArmed == 1)
        CancelRun();
    else
        BeginSequence();
    EndWaitCursor();
}

// Opens the port; a port held by the companion program is asked for once.
static bool OpenPortForRun(CZELT_UpdateDlg& dialog, int port) {
    if (dialog.m_serial.Open(port, 38400, 'N', 8, 1)) return true;
    dialog.AskCompanionForPort(port);
    if (dialog.m_serial.Open(port, 38400, 'N', 8, 1)) return true;
    dialog.SetDlgItemText(IDC_RESULT_LINE, "");
    dialog.MessageBox(OpenPortFailedMessage(port), kErrorCaption, platform::MessageIcon::Warning);
    // A run that ends here does not reach FinishStop, which gives the port back in the other
    // cases.
    dialog.ReturnPortToCompanion();
    return false;
}

// While armed only the port in use, Cancel Update and nothing that could end the window.
static void LockControlsForRun(CZELT_UpdateDlg& dialog, int port) {
    dialog.SetDlgItemText(IDC_BEGIN_UPDATE, "Cancel Update");
    for (int slot = 0; slot < kPortButtonCount; ++slot) {
        // -1 marks a slot without a port; the slot of the port in use keeps its button.
        int listed = dialog.m_portTable[slot];
        if (listed != -1 && listed != port) dialog.EnableDlgItem(IDC_PORT_1 + slot, false);
    }
    EnableRunControls(dialog, false);
    dialog.EnableSystemMenuCommands(false);
}

void CZELT_UpdateDlg::BeginSequence() {
    int checked = GetCheckedRadioButton(IDC_PORT_1, IDC_PORT_22);
    if (checked == 0) return;  // Begin Update is enabled only with a port checked
    // Relies on consecutive button ids in table order: IDC_PORT_1 + 2 is slot 2.
    int port = m_portTable[checked - IDC_PORT_1];
    if (!OpenPortForRun(*this, port)) return;
    SendBaseCommands(*this, BaseWakeCommands());
    m_nPageSize = 256;
    if (!CheckFirmwareFile()) return;
    for (int id : {IDC_BOOT_LOADER_LINE, IDC_PROGRESS_LINE, IDC_RESULT_LINE}) SetDlgItemText(id, "");
    SendBaseCommands(*this, BaseRelayCommands());
    LockControlsForRun(*this, port);
    // A failed build does not return here. The toggle is posted, so it is handled once the run is
    // armed below, and CancelRun then undoes the link and the locks. Called directly it would find
    // the flag still 0 and begin a second sequence.
    if (!BuildPageImage(firmwareFileName)) PostMessage(WM_TOGGLE_UPDATE);
    m_dwBlinkTick = platform::GetTickCount();
    // Starts in the shown phase, so the first change is to blank.
    m_bBlinkOn = 1;
    m_bUpdateArmed = 1;
    SetDlgItemText(IDC_STEP_LINE, "");
}

// "<W" stops the Base relaying; the port closes 200 ms later.
static void CloseBaseLink(CZELT_UpdateDlg& dialog) {
    dialog.m_serial.WriteString("<W");
    dialog.BusyWait(kStopWaitMs);
    dialog.m_serial.Close();
}

static void FinishStop(CZELT_UpdateDlg& dialog) {
    dialog.SetDlgItemText(IDC_RESULT_LINE, "");
    dialog.EnablePortButtons();
    // Comes after the port is closed, since the companion could not use it while it is held here.
    dialog.ReturnPortToCompanion();
}

void CZELT_UpdateDlg::StopBaseLink() {
    CloseBaseLink(*this);
    FinishStop(*this);
}

void CZELT_UpdateDlg::CancelRun() {
    // With the flags cleared first, a poll tick handled from here on returns at once and writes
    // nothing to the closing port.
    m_bUpdateArmed = 0;
    m_bReadySeen = 0;
    // The two halves of StopBaseLink are called singly, so that the button gets its label back
    // between them.
    CloseBaseLink(*this);
    SetDlgItemText(IDC_BEGIN_UPDATE, "Begin Update");
    FinishStop(*this);
    EnableRunControls(*this, true);
    EnableSystemMenuCommands(true);
    DeletePageImage();
}

// The result line shows the wait text about 2 s and a blank about 0.5 s.
static void Blink(CZELT_UpdateDlg& dialog) {
    // The tick restarts at each change, so elapsed is the age of the present phase.
    std::uint32_t elapsed = platform::TicksSince(dialog.m_dwBlinkTick);
    if (dialog.m_bBlinkOn == 1 && elapsed > kBlinkShownMs) {
        dialog.SetDlgItemText(IDC_RESULT_LINE, "");
        dialog.m_bBlinkOn = 0;
        dialog.m_dwBlinkTick = platform::GetTickCount();
    } else if (dialog.m_bBlinkOn == 0 && elapsed > kBlinkBlankMs) {
        dialog.SetDlgItemText(IDC_RESULT_LINE, dialog.m_strWaitText);
        dialog.m_bBlinkOn = 1;
        dialog.m_dwBlinkTick = platform::GetTickCount();
    }
}

// Drops everything before the ready byte; what follows it stays queued for the transfer.
static void CheckReady(CZELT_UpdateDlg& dialog) {
    // Reads single bytes so as to stop right at the ready byte: of 12 D0 41 it drops 12, takes D0
    // and leaves 41.
    while (dialog.m_serial.BytesAvailable() != 0) {
        std::uint8_t byte = 0;
        // A failed read ends this tick's search; the next tick tries again, where looping on could
        // spin.
        if (dialog.m_serial.Read(&byte, 1) != 1) return;
        if (byte == kReadyByte) {
            dialog.m_bReadySeen = 1;
            // Posted, not called, so that the transfer starts only after the timer handler has
            // returned.
            dialog.PostMessage(WM_DEVICE_READY);
            return;
        }
    }
}

void CZELT_UpdateDlg::OnPollTimer(unsigned /*timerId*/) {
    // The second test covers the time between the ready byte and OnDeviceReady: no further poll
    // goes out and WM_DEVICE_READY is not posted twice.
    if (m_bUpdateArmed != 1 || m_bReadySeen == 1) return;
    Blink(*this);
    CheckReady(*this);
    // Also sent on the tick that found the ready byte, as the flag is tested only on entry.
    m_serial.WriteFramed(&kPollByte, 1);
}

platform::MsgResult CZELT_UpdateDlg::OnDeviceReady(platform::WParam, platform::LParam) {
    // Disarmed before the transfer, so that poll ticks neither read the port nor write to it
    // meanwhile.
    m_bUpdateArmed = 0;
    m_bReadySeen = 0;
    // With the flag at 0 a press would start a new sequence, so the button stays off until the
    // transfer has returned.
    EnableDlgItem(IDC_BEGIN_UPDATE, false);
    EnableRunControls(*this, false);
    RunTransfer();
    SetDlgItemText(IDC_BEGIN_UPDATE, "Begin Update");
    EnableDlgItem(IDC_BEGIN_UPDATE, true);
    EnableRunControls(*this, true);
    EnableSystemMenuCommands(true);
    return 1;
}

void CZELT_UpdateDlg::RunTransfer() {
    // The result is not needed: the page image goes after success and failure alike.
    TransferFirmware();
    DeletePageImage();
}
