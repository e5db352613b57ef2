#pragma once
// The update window: the central object that owns all state of a run of the program.
// Its operations are defined in the folder of the subsystem that owns them.
#include <cstdint>
#include <span>
#include <string>

#include "platform/Dialog.h"
#include "serial/RS232.h"

class CZELT_UpdateDlg : public platform::CDialog {
public:
    CZELT_UpdateDlg();
    ~CZELT_UpdateDlg() override;

    // Set by start-up before the window is shown.
    std::string m_strProgramFolder;
    std::string m_strTempFolder;

    // --- Update window (ui/ZELT_UpdateDlg.cpp) ---
    bool OnInitDialog() override;
    void OnOK() override {}  // Enter never ends the window
    void OnDone();
    void OnContactInfo();
    bool OnSysCommand(unsigned commandId);
    void OnDestroy();
    // Enables or greys the Close command and the About entry of the system menu.
    void EnableSystemMenuCommands(bool enable);

    // --- Painting (ui/Painting.cpp) ---
    void OnPaint(platform::PaintContext& paint);
    void OnCtlColor(int controlId, platform::ControlLook& look);

    // --- Firmware description and page image (firmware/) ---
    void LoadFirmwareDescription();
    bool CheckFirmwareFile();
    bool BuildPageImage(const std::string& firmwareName);
    void DeletePageImage();
    std::string PageImagePath() const;

    // --- Serial link (serial/) ---
    void BusyWait(std::uint32_t ms);
    void EnumerateSerialPorts();
    void EnablePortButtons();
    void OnRefreshSerialPorts();
    void AskCompanionForPort(int port);
    void ReturnPortToCompanion();

    // --- Update run and transfer (update/) ---
    void OnBeginUpdate();
    platform::MsgResult OnToggleUpdate(platform::WParam, platform::LParam);
    void ToggleUpdate();
    void OnPollTimer(unsigned timerId);
    platform::MsgResult OnDeviceReady(platform::WParam, platform::LParam);
    void RunTransfer();
    void StopBaseLink();
    bool TransferFirmware();

    // --- State; each member's meaning belongs to the subsystem named beside it ---
    CRS232 m_serial;                  // serial
    std::string firmwareVersion;      // firmware
    std::string firmwareFileName;     // firmware; empty disables updates
    std::string m_strWaitText;        // update run
    int m_bUpdateArmed = 0;           // update run
    int m_bReadySeen = 0;             // update run
    int m_bLogoReady = 0;             // painting
    unsigned m_nTimer = 0;            // update window
    int m_portPresent[100] = {};      // port list
    int m_portTable[22] = {};         // port list
    std::uint32_t m_dwBlinkTick = 0;  // update run
    int m_bBlinkOn = 0;               // update run
    int m_nPageSize = 256;            // update run, page image, transfer
    platform::Color m_crStepColor{0, 128, 0};  // update run; read by painting
    int m_companionPort = -1;         // companion hand-off

protected:
    std::span<const platform::MessageEntry> GetMessageMap() const override;

private:
    void BeginSequence();
    void CancelRun();
};
