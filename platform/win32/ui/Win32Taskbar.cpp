/*
 * Shows progress on a window's taskbar button through COM and flashes the window for attention.
 * The constructor either obtains a working list object or leaves it null, and the later calls test
 * for that.
 */
#include "platform/win32/ui/Win32Taskbar.h"

#include <shobjidl.h>

namespace platform::win32 {

namespace {

TBPFLAG FlagOf(ProgressState state) {
    switch (state) {
        case ProgressState::Normal: return TBPF_NORMAL;
        case ProgressState::Error: return TBPF_ERROR;
        case ProgressState::None: return TBPF_NOPROGRESS;
    }
    return TBPF_NOPROGRESS;
}

}  // namespace

ComTaskbarButton::ComTaskbarButton(HWND window) : m_window(window) {
    // Success includes COM being already started on this thread, which also needs its own
    // CoUninitialize. Failure, as with another threading model, must not be balanced by one.
    m_comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    void* list = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3, &list))) return;
    m_list = static_cast<ITaskbarList3*>(list);
    // HrInit has to succeed before the list's other methods are used.
    if (SUCCEEDED(m_list->HrInit())) return;
    m_list->Release();
    m_list = nullptr;
}

ComTaskbarButton::~ComTaskbarButton() {
    // The list is released first, while COM is still running.
    if (m_list != nullptr) m_list->Release();
    if (m_comStarted) CoUninitialize();
}

void ComTaskbarButton::SetState(ProgressState state) {
    if (m_list != nullptr) m_list->SetProgressState(m_window, FlagOf(state));
}

void ComTaskbarButton::SetValue(std::uint64_t done, std::uint64_t total) {
    if (m_list != nullptr) m_list->SetProgressValue(m_window, done, total);
}

void FlashUntilActivated(HWND window) {
    // A window already in the foreground would get no activation to end the flashing.
    if (GetForegroundWindow() == window) return;
    FLASHWINFO flash{sizeof(FLASHWINFO), window, FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
    FlashWindowEx(&flash);
}

}  // namespace platform::win32
