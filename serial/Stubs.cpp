/*
 * Supplies empty or defaulted bodies for CRS232 and four dialog members, so that code calling them
 * links.
 */
#include "ui/ZELT_UpdateDlg.h"

CRS232::CRS232() = default;
CRS232::~CRS232() = default;
void CRS232::Close() {}
void CZELT_UpdateDlg::BusyWait(std::uint32_t) {}
void CZELT_UpdateDlg::EnumerateSerialPorts() {}
void CZELT_UpdateDlg::EnablePortButtons() {}
void CZELT_UpdateDlg::OnRefreshSerialPorts() {}
