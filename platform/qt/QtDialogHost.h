/*
 * Carries a dialog's requests to its Qt window: control calls go by id to the window's controls,
 * while messages, timers and the end of the dialog go to the window itself. The only state kept
 * here is the count of wait cursors.
 */
#pragma once
// What a dialog's window offers the dialog on Qt, for the window's lifetime.
#include "platform/Dialog.h"

namespace platform::qt {

class QtDialogWindow;

class QtDialogHost : public DialogHost {
public:
    explicit QtDialogHost(QtDialogWindow& window) : m_window(window) {}
    ~QtDialogHost() override;

    void SetWindowText(const std::string& text) override;
    void SetDlgItemText(int id, const std::string& text) override;
    std::string GetDlgItemText(int id) const override;
    void EnableDlgItem(int id, bool enable) override;
    bool IsDlgItemEnabled(int id) const override;
    void ShowDlgItem(int id, bool show) override;
    void SetDlgItemToolTip(int id, const std::string& text) override;
    void CheckRadioButton(int first, int last, int check) override;
    int GetCheckedRadioButton(int first, int last) const override;
    void FocusDlgItem(int id) override;
    void ShowDlgItemAsLink(int id) override;

    void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

    void PostMessage(unsigned message, WParam wParam, LParam lParam) override;
    // Returns the id as the timer's handle, or 0 without starting anything when the id is 0.
    // Starting a running id again restarts it with the new period.
    unsigned SetTimer(unsigned id, unsigned periodMs) override;
    void KillTimer(unsigned id) override;
    void RedrawNow() override;
    // Dialog handlers for pending events can run inside this call, so the dialog's state may have
    // changed when it returns.
    void PostPaintAndHandleOneMessage() override;

    bool AppendSystemMenuEntry(unsigned commandId, const std::string& text) override;
    void EnableSystemMenuCommands(bool enable) override;

    void GetScreenSize(int& width, int& height) const override;
    void GetWindowRect(int& left, int& top, int& width, int& height) const override;
    void MoveWindow(int left, int top) override;

    void EndDialog(int result) override;
    // The window manager marks the window as wanting attention; nothing when it is active.
    void RequestAttention() override;

private:
    QtDialogWindow& m_window;
    // Wait cursors pushed on the application's cursor stack and not yet popped. Two begins and one
    // end leave 1, so the wait cursor stays; an end at 0 pops nothing.
    int m_waitCursorDepth = 0;
};

}  // namespace platform::qt
