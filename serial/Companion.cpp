#include "ui/ZELT_UpdateDlg.h"

void CZELT_UpdateDlg::AskCompanionForPort(int) {}
void CZELT_UpdateDlg::ReturnPortToCompanion() {}
