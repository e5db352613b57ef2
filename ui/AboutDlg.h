#pragma once
#include "platform/Dialog.h"

// The About box: product, version and the maker's contact details with mail and web links.
class CAboutDlg : public platform::CDialog {
public:
    CAboutDlg();
    bool OnInitDialog() override;
};
