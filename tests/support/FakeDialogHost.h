#pragma once
// An in-memory window for the dialogs: controls, message boxes, posted messages and a timer
// that tests drive by hand, so the window's logic runs without a toolkit.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Dialog.h"

struct FakeControl {
    std::string text;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    std::string toolTip;
};

struct ShownMessageBox {
    std::string text;
    std::string caption;
    platform::MessageIcon icon;
};

struct PostedMessage {
    unsigned message;
    platform::WParam wParam;
    platform::LParam lParam;
};

class FakeDialogHost : public platform::DialogHost {
public:
    // Attaches to the dialog and runs its initialisation, as a backend does when the window opens.
    void Create(platform::CDialog& dialog);
    // Runs the destroy handler and detaches.
    void Destroy();

    // What a user does.
    void Click(int id);          // a push button, only when enabled and visible
    void PressEscape();          // command 2, only when Done is enabled
    void CloseFromTitleBar();    // command 2, only when the Close command is not greyed
    void ChooseSystemMenu(unsigned command);
    void Tick();                 // one poll timer event, when the timer runs
    // Handles the posted messages in order, those posted meanwhile included.
    void RunPostedMessages();

    FakeControl& Control(int id) { return m_controls[id]; }
    std::string Text(int id) { return m_controls[id].text; }
    bool Enabled(int id) { return m_controls[id].enabled; }
    bool Visible(int id) { return m_controls[id].visible; }

    std::vector<ShownMessageBox> messageBoxes;
    std::deque<PostedMessage> posted;
    std::vector<std::string> windowTitles;
    int waitCursorDepth = 0;
    int waitCursorShown = 0;
    int redrawCount = 0;
    int paintAndMessageCount = 0;
    bool hasSystemMenu = true;
    std::vector<std::string> systemMenuEntries;
    bool systemMenuCommandsEnabled = true;
    unsigned timerId = 0;
    unsigned timerPeriod = 0;
    bool timerRunning = false;
    bool ended = false;
    int endResult = 0;
    int screenWidth = 1024, screenHeight = 768;
    int windowLeft = 0, windowTop = 0, windowWidth = 800, windowHeight = 600;
    // Called at each message box, e.g. to check state at that moment.
    std::function<void(const ShownMessageBox&)> onMessageBox;
    // Called where the transfer handles one pending message.
    std::function<void()> onHandleOneMessage;

    // platform::DialogHost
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
    void MessageBox(const std::string& text, const std::string& caption, platform::MessageIcon icon) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void PostMessage(unsigned message, platform::WParam wParam, platform::LParam lParam) override;
    unsigned SetTimer(unsigned id, unsigned periodMs) override;
    void KillTimer(unsigned id) override;
    void RedrawNow() override;
    void PostPaintAndHandleOneMessage() override;
    bool AppendSystemMenuEntry(unsigned commandId, const std::string& text) override;
    void EnableSystemMenuCommands(bool enable) override;
    void GetScreenSize(int& width, int& height) const override;
    void GetWindowRect(int& left, int& top, int& width, int& height) const override;
    void MoveWindow(int left, int top) override;
    void EndDialog(int result) override;
    void ShowProgress(platform::ProgressState state, int done, int total) override {
        progress.push_back({state, done, total});
    }
    void RequestAttention() override { ++attentionRequests; }

    struct ShownProgress {
        platform::ProgressState state;
        int done, total;
        friend bool operator==(const ShownProgress&, const ShownProgress&) = default;
    };
    std::vector<ShownProgress> progress;
    int attentionRequests = 0;

    int focusedId = 0;

private:
    platform::CDialog* m_dialog = nullptr;
    mutable std::map<int, FakeControl> m_controls;
};

// DoModal with the fake host: the dialog opens, records itself, and closes at once
// (or stays until a test's callback ends it).
class FakeDialogBackend : public platform::DialogBackend {
public:
    int RunModal(platform::CDialog& dialog, const platform::DialogTemplate& layout) override;
    std::vector<int> opened;  // layout ids in order of opening
    std::function<void(platform::CDialog&, FakeDialogHost&)> whileOpen;
};
