/*
 * Fills the About box and opens its links. OnInitDialog writes the texts and turns three controls
 * into links, and GetMessageMap sends the events of all three to OnLinkNotify. A left press goes
 * on to OpenLink, which reads the pressed part of the control's text, has AboutLinkTarget turn it
 * into a mail or web target and gives that to the desktop.
 */
#include "ui/AboutDlg.h"

#include <algorithm>
#include <array>

#include "platform/Shell.h"
#include "resources/Layouts.h"
#include "resources/Resource.h"
#include "resources/Strings.h"
#include "ui/WindowTexts.h"

using platform::MessageEntry;
using platform::Notification;
using platform::NotifyCode;

CAboutDlg::CAboutDlg() : CDialog(AboutBoxLayout()) {}

std::span<const MessageEntry> CAboutDlg::GetMessageMap() const {
    // Static, because the returned span only points at the entries and must not outlive them.
    static constexpr std::array<MessageEntry, 3> entries = {
        platform::OnNotifyEntry<CAboutDlg, &CAboutDlg::OnLinkNotify>(IDC_WEB_LINK),
        platform::OnNotifyEntry<CAboutDlg, &CAboutDlg::OnLinkNotify>(IDC_SALES_EMAIL_LINK),
        platform::OnNotifyEntry<CAboutDlg, &CAboutDlg::OnLinkNotify>(IDC_SUPPORT_EMAIL_LINK),
    };
    return entries;
}

bool CAboutDlg::OnInitDialog() {
    PlaceByQuarterRule();
    SetWindowText(AboutCaption());
    SetDlgItemText(IDC_ABOUT_TITLE, UpdateWindowTitle());
    SetDlgItemText(IDC_ABOUT_VERSION, AboutVersionText());
    SetDlgItemText(IDC_ABOUT_RELEASE, AboutReleaseText());
    SetDlgItemText(IDC_ABOUT_LEGAL_1, kLegalNoticeLine1);
    SetDlgItemText(IDC_ABOUT_DESCRIPTION, AboutDescriptionText());
    SetDlgItemText(IDC_ABOUT_PHONE, kContactPhone);
    SetDlgItemText(IDC_ABOUT_FAX, kContactFax);
    SetDlgItemText(IDC_ABOUT_HOURS, kContactOfficeHours);
    SetDlgItemText(IDC_ABOUT_ADDRESS, kContactAddress);
    const std::array<std::pair<int, const char*>, 3> links = {
        {{IDC_WEB_LINK, kContactWeb}, {IDC_SALES_EMAIL_LINK, kContactSalesEmail},
         {IDC_SUPPORT_EMAIL_LINK, kContactSupportEmail}}};
    // The address lives on only as the control's text; OpenLink reads it back from there by the
    // same id.
    for (const auto& [id, address] : links) {
        SetDlgItemText(id, address);
        Host()->ShowDlgItemAsLink(id);
    }
    return true;  // the focus goes to OK, the only tab stop
}

// A link never keeps the focus; only a press of the left button opens it.
platform::MsgResult CAboutDlg::OnLinkNotify(int controlId, const Notification& notification) {
    switch (notification.code) {
        // The focus is passed on to OK at once.
        case NotifyCode::FocusGained: Host()->FocusDlgItem(IDC_ABOUT_OK); break;
        case NotifyCode::LinkLeftButtonDown: OpenLink(controlId, notification); break;
        case NotifyCode::LinkOtherEvent: break;
    }
    return 0;
}

void CAboutDlg::OpenLink(int controlId, const Notification& notification) {
    std::string text = GetDlgItemText(controlId);
    // The range comes from the event and may not fit the text. With 20 characters, 5 to 50 becomes
    // 5 to 20; a reversed or empty range gives an empty string, which names no contact, and
    // nothing opens.
    auto first = static_cast<std::size_t>(std::clamp(notification.rangeFirst, 0, static_cast<int>(text.size())));
    auto end = static_cast<std::size_t>(std::clamp(notification.rangeEnd, 0, static_cast<int>(text.size())));
    std::string target = AboutLinkTarget(first < end ? text.substr(first, end - first) : std::string());
    if (!target.empty()) platform::OpenWithDesktop(target);
}

std::string AboutLinkTarget(const std::string& linkText) {
    const std::string subject = kMailSubjectQuery;
    // The contact must occur whole in the text, so a range covering part of an address opens
    // nothing. The first match wins, and mail is tried before the web: a mail address that
    // contained the web address would still open as mail.
    if (linkText.find(kContactSalesEmail) != std::string::npos)
        return std::string("mailto:") + kContactSalesEmail + subject;
    if (linkText.find(kContactSupportEmail) != std::string::npos)
        return std::string("mailto:") + kContactSupportEmail + subject;
    if (linkText.find(kContactWeb) != std::string::npos) return std::string("http://") + kContactWeb;
    return {};
}
