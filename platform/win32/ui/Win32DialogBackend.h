#pragma once
// Runs dialogs modally as Win32 dialog windows built from their layout tables.
#include <vector>

#include "platform/Dialog.h"
#include "platform/win32/ui/Win32DialogHost.h"

namespace platform::win32 {

class Win32DialogBackend : public DialogBackend {
public:
    // The dialog's window is owned by the dialog that runs it, if any (the About box by the
    // update window).
    int RunModal(CDialog& dialog, const DialogTemplate& layout) override;

private:
    std::vector<const Win32DialogHost*> m_running;
};

}  // namespace platform::win32
