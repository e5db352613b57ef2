#pragma once
// The update window: the view of an update session. It shows the firmware description and the
// port list, turns its controls' events into the session's operations and shows what the
// session reports. It holds no run state and no serial port.
#include <cstdint>
#include <span>
#include <string>

#include "platform/Dialog.h"
#include "platform/PortName.h"
#include "resources/Resource.h"
#include "update/UpdateSession.h"
#include "update/UpdateView.h"

// The port named on the command line when none was.
constexpr std::uint8_t kNoCommandLinePort = 255;

class CZELT_UpdateDlg : public platform::CDialog, public UpdateView {
public:
    // cmdLinePort: the port named on the command line, 1 to 100; kNoCommandLinePort for none.
    explicit CZELT_UpdateDlg(CUpdateSession& session, std::uint8_t cmdLinePort = kNoCommandLinePort);
    ~CZELT_UpdateDlg() override;

    // --- Update window (ZELT_UpdateDlg.cpp) ---
    bool OnInitDialog() override;
    void OnOK() override {}  // Enter never ends the window
    void OnDone();
    void OnContactInfo();
    bool OnSysCommand(unsigned commandId);
    void OnDestroy();

    // --- Painting (Painting.cpp) ---
    void OnPaint(platform::PaintContext& paint);
    void OnCtlColor(int controlId, platform::ControlLook& look);

    // --- Firmware description (FirmwareLines.cpp) ---
    void LoadFirmwareDescription();
    const std::string& FirmwareVersion() const { return m_session.Firmware().firmwareVersion; }
    const std::string& FirmwareFileName() const { return m_session.Firmware().firmwareFileName; }

    // --- Port list (PortButtons.cpp) ---
    void EnumerateSerialPorts();
    void EnablePortButtons();
    void OnRefreshSerialPorts();
    // True when port has a button in the list.
    bool IsPortListed(int port) const;
    // The port of the checked button; -1 when none is checked.
    int ChosenPort() const;

    // --- Update run: each hands over to the session (UpdateHandlers.cpp) ---
    void OnBeginUpdate();
    platform::MsgResult OnToggleUpdate(platform::WParam, platform::LParam);
    void OnPollTimer(unsigned timerId);
    platform::MsgResult OnDeviceReady(platform::WParam, platform::LParam);
    // True while Begin Update may be pressed.
    bool CanBeginUpdate() const;

protected:
    std::span<const platform::MessageEntry> GetMessageMap() const override;

private:
    // UpdateView (UpdateHandlers.cpp)
    void ShowStatus(StatusLine line, const std::string& text) override;
    void ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon icon) override;
    void BeginWaitCursor() override { CDialog::BeginWaitCursor(); }
    void EndWaitCursor() override { CDialog::EndWaitCursor(); }
    void LockControls(RunLock lock, int port) override;
    void LabelRunButton(bool armed) override;
    void ReleasePortButtons() override { EnablePortButtons(); }
    void ReleaseControls() override;
    void DisableUpdates() override;
    void ShowProgress(platform::ProgressState state, int done, int total) override;
    void RequestAttention() override { Host()->RequestAttention(); }
    void RedrawNow() override;
    void PaintAndHandleOneMessage() override;
    void PostTransferRequest() override;
    void PostCancelRequest() override;
    bool CanRefreshPorts() const override { return Host() == nullptr || Host()->HasButtons(); }

    void ShowPortButtons();
    void EnableRunControls(bool enable);

    CUpdateSession& m_session;
    std::uint8_t m_nCmdLinePort;
    int m_bLogoReady = 0;
    unsigned m_nTimer = 0;
    int m_portPresent[platform::kHighestPortNumber] = {};
    int m_portTable[kPortButtonCount] = {};
    const platform::Color m_crStepColor{0, 128, 0};  // fixed: the step line is always green
};
