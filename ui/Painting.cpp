#include "resources/Resource.h"
#include "ui/ZELT_UpdateDlg.h"

void CZELT_UpdateDlg::OnPaint(platform::PaintContext& /*paint*/) {}

void CZELT_UpdateDlg::OnCtlColor(int /*controlId*/, platform::ControlLook& /*look*/) {}
