/*
 * Sets up and ends the update window, and routes its events to handlers. The constructor attaches
 * the window to the session as its view and the destructor detaches it, so the session must
 * outlive the window. In between, OnInitDialog fills the texts and the port list and starts the
 * poll timer, which OnDestroy stops.
 */
#include "ui/ZELT_UpdateDlg.h"

#include <array>

#include "resources/Layouts.h"
#include "resources/Resource.h"
#include "ui/AboutDlg.h"
#include "ui/WindowTexts.h"

using platform::MessageEntry;
using Dlg = CZELT_UpdateDlg;

CZELT_UpdateDlg::CZELT_UpdateDlg(CUpdateSession& session, std::uint8_t cmdLinePort)
    : CDialog(UpdateWindowLayout()), m_session(session), m_nCmdLinePort(cmdLinePort) {
    // The member initializer leaves zeros, so each slot is set to -1 here.
    for (int& slot : m_portTable) slot = -1;
    m_session.AttachView(this);
}

CZELT_UpdateDlg::~CZELT_UpdateDlg() { m_session.AttachView(nullptr); }

std::span<const MessageEntry> CZELT_UpdateDlg::GetMessageMap() const {
    // Static because the returned span only points at the entries, which must outlive the call.
    static constexpr std::array<MessageEntry, 11> entries = {
        platform::OnCommand<Dlg, &Dlg::OnDone>(IDC_DONE),
        platform::OnCommand<Dlg, &Dlg::OnBeginUpdate>(IDC_BEGIN_UPDATE),
        platform::OnCommand<Dlg, &Dlg::OnRefreshSerialPorts>(IDC_REFRESH_PORTS),
        platform::OnCommand<Dlg, &Dlg::OnContactInfo>(IDC_CONTACT_INFO),
        platform::OnSysCommandEntry<Dlg, &Dlg::OnSysCommand>(),
        platform::OnTimerEntry<Dlg, &Dlg::OnPollTimer>(),
        platform::OnMessage<Dlg, &Dlg::OnDeviceReady>(WM_DEVICE_READY),
        platform::OnMessage<Dlg, &Dlg::OnToggleUpdate>(WM_TOGGLE_UPDATE),
        platform::OnPaintEntry<Dlg, &Dlg::OnPaint>(),
        platform::OnCtlColorEntry<Dlg, &Dlg::OnCtlColor>(),
        platform::OnEvent<Dlg, &Dlg::OnDestroy>(platform::EventKind::Destroy),
    };
    return entries;
}

bool CZELT_UpdateDlg::OnInitDialog() {
    SetWindowText(UpdateWindowTitle());
    Host()->AppendSystemMenuEntry(ID_SYSMENU_ABOUT, SystemMenuAboutText());
    PlaceByQuarterRule();
    SetDlgItemText(IDC_LOGO_NOTE, LogoNoteText());
    m_bLogoReady = 1;
    SetDlgItemText(IDC_INSTRUCTIONS, InstructionText());
    SetDlgItemText(IDC_USE_WITH_LINE, UsageLineText());
    LoadFirmwareDescription();
    SetDlgItemText(IDC_STEP_LINE, "");
    OnRefreshSerialPorts();
    m_nTimer = Host()->SetTimer(IDT_POLL, kPollPeriodMs);
    return true;
}

// Done, Esc and Close: the window refuses Esc and Close while a run holds it.
void CZELT_UpdateDlg::OnDone() {
    m_session.ClosePort();
    m_session.ReturnPortToCompanion();
    OnCancel();
}

void CZELT_UpdateDlg::OnContactInfo() {
    CAboutDlg about;
    about.DoModal();
}

bool CZELT_UpdateDlg::OnSysCommand(unsigned commandId) {
    // Windows uses the low four bits of a system command itself, so they are masked off: 0x0013
    // compares as 0x0010. The About id must therefore have those bits clear to match.
    if ((commandId & 0xFFF0u) != ID_SYSMENU_ABOUT) return false;
    OnContactInfo();
    return true;
}

void CZELT_UpdateDlg::OnDestroy() {
    if (m_nTimer != 0) Host()->KillTimer(IDT_POLL);
    // After OnDone this is a second close, so ClosePort has to bear being called twice.
    m_session.ClosePort();
}
