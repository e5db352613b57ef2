/*
 * Gives the dialog's firmware methods placeholder bodies; only PageImagePath computes something,
 * appending a name to m_strTempFolder.
 */
#include "ui/ZELT_UpdateDlg.h"

void CZELT_UpdateDlg::LoadFirmwareDescription() {}
bool CZELT_UpdateDlg::CheckFirmwareFile() { return false; }
bool CZELT_UpdateDlg::BuildPageImage(const std::string&) { return false; }
void CZELT_UpdateDlg::DeletePageImage() {}
std::string CZELT_UpdateDlg::PageImagePath() const { return m_strTempFolder + "Hex.tmp"; }
