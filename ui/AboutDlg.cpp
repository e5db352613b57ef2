#include "ui/AboutDlg.h"

#include "resources/Layouts.h"
#include "resources/Resource.h"
#include "resources/Strings.h"

CAboutDlg::CAboutDlg() : CDialog(AboutBoxLayout()) {}

bool CAboutDlg::OnInitDialog() {
    PlaceByQuarterRule();
    SetWindowText(std::string("About ") + kProductName + " Update");
    SetDlgItemText(IDC_ABOUT_TITLE, std::string(kProductName) + " Firmware Update");
    SetDlgItemText(IDC_ABOUT_VERSION, std::string("Version ") + kAboutVersion);
    SetDlgItemText(IDC_ABOUT_RELEASE, std::string("Released ") + kAboutReleaseDate);
    SetDlgItemText(IDC_ABOUT_LEGAL_1, kLegalNoticeLine1);
    SetDlgItemText(IDC_ABOUT_DESCRIPTION,
                   "This utility can only be used to update a Veltaro\n"
                   "TQ9.1 Radio Module in a ZQT Tamsel or Orvix Indicator.\n"
                   "This update uses a wireless link from a Veltaro Base.");
    SetDlgItemText(IDC_ABOUT_PHONE, kContactPhone);
    SetDlgItemText(IDC_ABOUT_FAX, kContactFax);
    SetDlgItemText(IDC_ABOUT_HOURS, kContactOfficeHours);
    SetDlgItemText(IDC_ABOUT_ADDRESS, kContactAddress);
    SetDlgItemText(IDC_WEB_LINK, kContactWeb);
    SetDlgItemText(IDC_SALES_EMAIL_LINK, kContactSalesEmail);
    SetDlgItemText(IDC_SUPPORT_EMAIL_LINK, kContactSupportEmail);
    return true;
}
