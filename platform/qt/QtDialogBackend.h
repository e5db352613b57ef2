#pragma once
// Runs dialogs modally as Qt windows. A dialog opened while another is open is owned by it.
#include <vector>

#include "platform/Dialog.h"

namespace platform::qt {

class QtDialogWindow;

class QtDialogBackend : public DialogBackend {
public:
    int RunModal(CDialog& dialog, const DialogTemplate& layout) override;

    // The windows open now, the one opened last at the back.
    static const std::vector<QtDialogWindow*>& OpenWindows();
};

}  // namespace platform::qt
