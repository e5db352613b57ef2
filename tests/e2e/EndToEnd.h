#pragma once
// An update from end to end: the real update window in Qt (offscreen), driven as a user would,
// with the simulator on a pseudo-terminal as the Base and the indicator. Every test has its own
// program, temporary and configuration folders; the simulator's line is COM7 in the port map.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/PortMap.h"
#include "tests/e2e/SimulatorTraffic.h"
#include "tests/support/qt/QtDialogDriver.h"
#include "tests/simulator/SimulatorProcess.h"
#include "tests/support/TestFolder.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

inline constexpr int kSimulatorPort = 7;
inline const std::string kProduct = "Veltaro TQ9.1 Radio in ZQT Indicator";
inline const std::string kErrorCaption = "Firmware Update Error";
inline const std::string kFailedStatus = "Firmware update failed";
inline const std::string kVersionLine = "Boot loader version  =  KX-ZQT-1.05";
// The settings as every test starts: a port that is not installed was used last.
inline const std::string kSettingsBefore = "[Settings]\nComPort=12\n";

// What the user saw when the run ended with a message box, and the state at that moment.
struct RunEnd {
    std::optional<SeenMessageBox> box;
    std::vector<std::string> progress;  // the progress line's texts in the order shown
    std::string resultLineAtBox;
    bool portOpenAtBox = true;
    bool pageImageAtBox = false;
    std::string settingsAtBox;
};

// The status lines and button 1006 once the window is idle again.
struct WindowLines {
    std::string beginLabel;
    std::string bootLoader;
    std::string progress;
    std::string result;
};

// The closing text of every failure message, written out.
std::string WrittenClosingText();
// The progress line for page `page` (from 1) of the test firmware's three pages.
std::string Progress(int page, int resent);
// Three pages, the last one not full, with bytes that differ from page to page.
Bytes TestFirmware();
std::string AsText(const Bytes& bytes);

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the simulator, which answers the first poll, with these fault options. For one run
    // it stops once the line is closed after "<W" or the end marker; otherwise it serves on.
    void StartSimulator(const std::vector<std::string>& faults = {}, bool oneRun = true);
    // The port map with the simulator's line, or another path, as COM7.
    void MapPort(const std::string& path);
    // Ends the simulator and reads its log; unless it stops by itself, it is told to stop.
    std::vector<TrafficEvent> FinishSimulator(int* exitStatus = nullptr, bool stopsByItself = true);
    // Waits until the simulator's log has an event of this kind.
    bool WaitForTraffic(const std::string& kind) const;

    // Runs the update window; the script starts once it shows.
    void RunWindow(const QtDialogDriver::Script& script) { QtDialogDriver::Run(dialog, script); }
    // Picks COM7 and presses Begin Update.
    static void BeginUpdate(QtDialogProbe& probe);
    // Follows the progress line until the message box that ends the run; answers the box.
    RunEnd AwaitEndOfRun(QtDialogProbe& probe);
    // Waits until the run has given the window back: Begin Update and Done enabled.
    static bool WaitUntilIdle(QtDialogProbe& probe);
    static WindowLines ReadLines(QtDialogProbe& probe);
    // Begin Update and every button that starts, ends or leaves a run are enabled again.
    static void ExpectControlsRestored(QtDialogProbe& probe);

    bool PortOpen(QtDialogProbe& probe);
    bool PageImageExists() const;
    std::string Settings() const;
    std::string ReceivedImage() const { return folder.ReadFile("received.bin"); }
    // The one trace that the test's run left in the state folder; empty when there is not one.
    std::string RunTrace() const;

    TestFolder folder;
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog{session};
    std::unique_ptr<SimulatorProcess> simulator;

private:
    void SetEnvironment(const char* name, const std::optional<std::string>& value);

    platform::PortMapPlaces places;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnvironment;
};
