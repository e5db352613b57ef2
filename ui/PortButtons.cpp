// The port buttons: the installed ports, the one to preselect, and the refresh button's handler.
#include "firmware/FirmwareTexts.h"
#include "platform/SerialPorts.h"
#include "platform/WinApp.h"
#include "resources/Resource.h"
#include "resources/Strings.h"
#include "ui/PortTable.h"
#include "ui/WindowTexts.h"
#include "ui/ZELT_UpdateDlg.h"

namespace {
// "/dev/ttyUSB0 (FT232R USB UART by FTDI, serial A1B2, 0403:6001)"; the path alone when nothing
// more is known.
std::string PortToolTip(int port) {
    const std::string path = platform::SerialDevicePath(port);
    const std::string description = platform::SerialPortDescription(port, path);
    return description.empty() ? path : path + " (" + description + ")";
}
}  // namespace

void CZELT_UpdateDlg::EnumerateSerialPorts() {
    if (!ScanSerialPorts(m_portPresent, m_portTable))
        MessageBox(NoPortsMessage(platform::PortMapFilePath(), platform::PortMapReadProblem()),
                   platform::AfxGetApp()->AppName(), platform::MessageIcon::Warning);
}

void CZELT_UpdateDlg::EnablePortButtons() {
    for (int slot = 0; slot < kPortButtonCount; ++slot)
        if (m_portTable[slot] != -1) EnableDlgItem(IDC_PORT_1 + slot, true);
}

bool CZELT_UpdateDlg::IsPortListed(int port) const {
    for (int listed : m_portTable)
        if (listed != -1 && listed == port) return true;
    return false;
}

int CZELT_UpdateDlg::ChosenPort() const {
    int checked = GetCheckedRadioButton(IDC_PORT_1, IDC_PORT_22);
    return checked == 0 ? -1 : m_portTable[checked - IDC_PORT_1];
}

// A button per listed port, labelled with its name; its tooltip names the device and, where
// known, what stands behind it.
void CZELT_UpdateDlg::ShowPortButtons() {
    for (int slot = 0; slot < kPortButtonCount; ++slot) {
        const int id = IDC_PORT_1 + slot;
        const int port = m_portTable[slot];
        ShowDlgItem(id, port != -1);
        EnableDlgItem(id, port != -1);
        if (port == -1) continue;
        SetDlgItemText(id, "COM" + std::to_string(port));
        Host()->SetDlgItemToolTip(id, PortToolTip(port));
    }
}

void CZELT_UpdateDlg::OnRefreshSerialPorts() {
    CDialog::BeginWaitCursor();
    EnableDlgItem(IDC_BEGIN_UPDATE, false);
    // A port named on the command line wins even when it is not installed.
    const int wanted = m_nCmdLinePort != kNoCommandLinePort
                           ? m_nCmdLinePort
                           : platform::AfxGetApp()->GetProfileInt(kSettingsSection, kComPortEntry, -1);
    EnumerateSerialPorts();
    EnablePortButtons();
    ShowPortButtons();
    const int slot = ChoosePortSlot(m_portTable, wanted);
    CheckRadioButton(IDC_PORT_1, IDC_PORT_22, slot != -1 ? IDC_PORT_1 + slot : 0);
    if (slot != -1 && !FirmwareFileName().empty()) EnableDlgItem(IDC_BEGIN_UPDATE, true);
    SetDlgItemText(IDC_FIRMWARE_VERSION_LINE, FirmwareVersionLineText(FirmwareVersion()));
    SetDlgItemText(IDC_BOOT_LOADER_LINE, "");
    SetDlgItemText(IDC_PROGRESS_LINE, "");
    SetDlgItemText(IDC_RESULT_LINE, "");
    CDialog::EndWaitCursor();
}
