/*
 * Gives the update handlers of the dialog empty bodies: nothing is opened, sent or shown by them,
 * TransferFirmware reports false, and the two message handlers still return 1.
 */
#include "ui/ZELT_UpdateDlg.h"

void CZELT_UpdateDlg::OnBeginUpdate() {}
platform::MsgResult CZELT_UpdateDlg::OnToggleUpdate(platform::WParam, platform::LParam) { return 1; }
void CZELT_UpdateDlg::ToggleUpdate() {}
void CZELT_UpdateDlg::OnPollTimer(unsigned) {}
platform::MsgResult CZELT_UpdateDlg::OnDeviceReady(platform::WParam, platform::LParam) { return 1; }
void CZELT_UpdateDlg::RunTransfer() {}
void CZELT_UpdateDlg::StopBaseLink() {}
bool CZELT_UpdateDlg::TransferFirmware() { return false; }
void CZELT_UpdateDlg::BeginSequence() {}
void CZELT_UpdateDlg::CancelRun() {}
