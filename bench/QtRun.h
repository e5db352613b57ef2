#pragma once
#include "ui/ZELT_UpdateDlg.h"

// Runs the window in Qt (offscreen), presses Begin Update, answers the outcome's message box
// and ends the window; true when the run succeeded.
bool RunWithQtOffscreen(CZELT_UpdateDlg& dialog, const CUpdateSession& session);
