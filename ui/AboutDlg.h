#pragma once
#include <span>
#include <string>

#include "platform/Dialog.h"

// The About box: product, version and the maker's contact details with mail and web links.
class CAboutDlg : public platform::CDialog {
public:
    CAboutDlg();
    bool OnInitDialog() override;
    // Events of the link controls 1081, 1082 and 1083.
    platform::MsgResult OnLinkNotify(int controlId, const platform::Notification& notification);

protected:
    std::span<const platform::MessageEntry> GetMessageMap() const override;

private:
    void OpenLink(int controlId, const platform::Notification& notification);
};

// What the desktop is asked to open for a link's text; empty when the text names no contact.
std::string AboutLinkTarget(const std::string& linkText);
