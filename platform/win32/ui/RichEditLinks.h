#pragma once
// The link controls of the About box over rich edit controls: the whole text made one link,
// and the control's link notifications turned into the dialog's.
#include "platform/Dialog.h"
#include "platform/win32/Win32.h"

namespace platform::win32 {

// The control is transparent over the window; where a rich edit paints its background all the
// same (Wine's does), it paints it in the window's colour.
void UseWindowBackground(HWND control);

// Selects the whole text, adds link notifications to the control's events and gives the
// selection the link effect; the colour stays the one that the control gives links.
void ShowRichEditAsLink(HWND control);

// Reads an EN_LINK notification: a press of the left button, or any other mouse or key event,
// on the characters of the link. Returns false for every other notification.
bool ReadLinkNotification(const NMHDR& header, Notification& notification);

}  // namespace platform::win32
