// The port buttons: the installed ports, the one to preselect, and the refresh button's handler.
#include <algorithm>

#include "app/ZELT_UpdateApp.h"
#include "platform/SerialPorts.h"
#include "resources/Resource.h"
#include "resources/Strings.h"
#include "serial/PortTable.h"
#include "ui/ZELT_UpdateDlg.h"

namespace {
constexpr const char* kNoPortsMessage = "There are no serial ports installed on this computer.     ";
constexpr std::uint8_t kNoCommandLinePort = 255;
}  // namespace

void CZELT_UpdateDlg::EnumerateSerialPorts() {
    std::fill(std::begin(m_portPresent), std::end(m_portPresent), 0);
    std::fill(std::begin(m_portTable), std::end(m_portTable), -1);
    const std::optional<std::vector<std::string>> names = platform::ReadInstalledSerialPortNames();
    if (!names) {
        MessageBox(kNoPortsMessage, platform::AfxGetApp()->AppName(), platform::MessageIcon::Warning);
        return;
    }
    if (MarkPresentPorts(*names, m_portPresent) > 0) FillPortTable(m_portPresent, m_portTable);
}

void CZELT_UpdateDlg::EnablePortButtons() {
    for (int slot = 0; slot < kPortButtonCount; ++slot)
        if (m_portTable[slot] != -1) EnableDlgItem(IDC_PORT_1 + slot, true);
}

// A button per listed port, labelled with its name; on Linux its tooltip names the device.
static void ShowPortButtons(CZELT_UpdateDlg& dialog) {
    for (int slot = 0; slot < kPortButtonCount; ++slot) {
        const int id = IDC_PORT_1 + slot;
        const int port = dialog.m_portTable[slot];
        dialog.ShowDlgItem(id, port != -1);
        dialog.EnableDlgItem(id, port != -1);
        if (port == -1) continue;
        dialog.SetDlgItemText(id, "COM" + std::to_string(port));
        dialog.Host()->SetDlgItemToolTip(id, platform::SerialDevicePath(port));
    }
}

void CZELT_UpdateDlg::OnRefreshSerialPorts() {
    BeginWaitCursor();
    EnableDlgItem(IDC_BEGIN_UPDATE, false);
    // A port named on the command line wins even when it is not installed.
    const int wanted = theApp.m_nCmdLinePort != kNoCommandLinePort
                           ? theApp.m_nCmdLinePort
                           : theApp.GetProfileInt(kSettingsSection, kComPortEntry, -1);
    EnumerateSerialPorts();
    EnablePortButtons();
    ShowPortButtons(*this);
    const int slot = ChoosePortSlot(m_portTable, wanted);
    CheckRadioButton(IDC_PORT_1, IDC_PORT_22, slot != -1 ? IDC_PORT_1 + slot : 0);
    if (slot != -1 && !firmwareFileName.empty()) EnableDlgItem(IDC_BEGIN_UPDATE, true);
    SetDlgItemText(IDC_FIRMWARE_VERSION_LINE, "Firmware version  =  " + firmwareVersion);
    SetDlgItemText(IDC_BOOT_LOADER_LINE, "");
    SetDlgItemText(IDC_PROGRESS_LINE, "");
    SetDlgItemText(IDC_RESULT_LINE, "");
    EndWaitCursor();
}
