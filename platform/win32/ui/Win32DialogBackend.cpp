#include "platform/win32/ui/Win32DialogBackend.h"

#include "platform/win32/ui/DialogProcedure.h"
#include "platform/win32/ui/DialogTemplateBuilder.h"

namespace platform::win32 {

int Win32DialogBackend::RunModal(CDialog& dialog, const DialogTemplate& layout) {
    std::vector<WORD> dialogTemplate = BuildDialogTemplate(layout);
    ModalWindow window(dialog, layout);
    HWND owner = m_running.empty() ? nullptr : m_running.back()->Window();
    m_running.push_back(&window.host);
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                             reinterpret_cast<LPCDLGTEMPLATEW>(dialogTemplate.data()), owner,
                                             DialogProcedure, reinterpret_cast<LPARAM>(&window));
    m_running.pop_back();
    dialog.AttachHost(nullptr);
    return static_cast<int>(result);
}

}  // namespace platform::win32
