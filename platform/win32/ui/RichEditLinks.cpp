#include "platform/win32/ui/RichEditLinks.h"

#include <richedit.h>

namespace platform::win32 {

void UseWindowBackground(HWND control) {
    SendMessageW(control, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(GetSysColor(COLOR_BTNFACE)));
}

void ShowRichEditAsLink(HWND control) {
    if (control == nullptr) return;
    SendMessageW(control, EM_SETSEL, 0, -1);
    LRESULT events = SendMessageW(control, EM_GETEVENTMASK, 0, 0);
    SendMessageW(control, EM_SETEVENTMASK, 0, events | ENM_LINK);
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_LINK;
    format.dwEffects = CFE_LINK;
    SendMessageW(control, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

bool ReadLinkNotification(const NMHDR& header, Notification& notification) {
    if (header.code != EN_LINK) return false;
    const auto& link = reinterpret_cast<const ENLINK&>(header);
    notification.code = link.msg == WM_LBUTTONDOWN ? NotifyCode::LinkLeftButtonDown : NotifyCode::LinkOtherEvent;
    notification.rangeFirst = static_cast<int>(link.chrg.cpMin);
    notification.rangeEnd = static_cast<int>(link.chrg.cpMax);
    return true;
}

}  // namespace platform::win32
