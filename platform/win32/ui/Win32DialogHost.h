/*
 * Ties a portable dialog object to the Win32 window that shows it, so that the dialog can work its
 * controls without knowing window handles. The host is built with the dialog before there is a
 * window, and AttachWindow then supplies the handle that the other operations use. State that
 * outlasts a single call is kept here: the wait-cursor depth, the added system menu entry, the
 * tooltips and the taskbar button.
 */
#pragma once
// The window operations that a dialog uses, over one Win32 dialog window.
#include <memory>
#include <set>
#include <string>

#include "platform/Dialog.h"
#include "platform/win32/Win32.h"

namespace platform::win32 {

class Win32DialogHost : public DialogHost {
public:
    // The dialog is held by reference and not owned, so it must outlive the host.
    explicit Win32DialogHost(CDialog& dialog) : m_dialog(dialog) {}

    CDialog& Dialog() const { return m_dialog; }
    HWND Window() const { return m_window; }
    // Tooltip state belongs to one window. Forgetting it here makes the next tip create a new
    // tooltip control instead of using a handle that went with the former window.
    void AttachWindow(HWND window) {
        m_window = window;
        m_toolTips = nullptr;
        m_toolIds.clear();
    }

    int WaitCursorDepth() const { return m_waitCursorDepth; }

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
    unsigned SetTimer(unsigned id, unsigned periodMs) override;
    void KillTimer(unsigned id) override;
    void RedrawNow() override;
    void PostPaintAndHandleOneMessage() override;

    bool AppendSystemMenuEntry(unsigned commandId, const std::string& text) override;
    void EnableSystemMenuCommands(bool enable) override;

    void GetScreenSize(int& width, int& height) const override;
    void GetWindowRect(int& left, int& top, int& width, int& height) const override;
    void MoveWindow(int left, int top) override;
    // Screen dots per inch, for the point-size fonts of the control looks.
    int LogicalDpiY() const;

    void EndDialog(int result) override;
    void ShowProgress(ProgressState state, int done, int total) override;
    void RequestAttention() override;

private:
    // Null when the window has no control with that id.
    HWND Item(int id) const { return GetDlgItem(m_window, id); }
    HWND CreateToolTips() const;

    CDialog& m_dialog;
    HWND m_window = nullptr;
    int m_waitCursorDepth = 0;
    // Meaningful only while m_waitCursorDepth is above zero.
    HCURSOR m_cursorBeforeWait = nullptr;
    // Zero stands for no added entry.
    unsigned m_systemMenuEntry = 0;
    HWND m_toolTips = nullptr;  // made at the first tooltip, destroyed with the window
    std::set<int> m_toolIds;    // the controls that have a tip
    std::unique_ptr<TaskbarButton> m_taskbar;  // made at the first progress report
};

}  // namespace platform::win32
