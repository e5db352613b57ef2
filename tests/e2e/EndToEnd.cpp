/*
 * Gives each test a private world and the steps to run an update in it. SetUp redirects the
 * environment, folders and port map into the test's folder, and TearDown puts the process-wide
 * ones back. StartSimulator must come before BeginUpdate, because it maps the simulator's terminal
 * to COM7. Inside the window script, BeginUpdate is followed by AwaitEndOfRun and then
 * WaitUntilIdle. The simulator's traffic log links StartSimulator, WaitForTraffic and
 * FinishSimulator.
 */
#include "tests/e2e/EndToEnd.h"
#include "tests/support/WrittenTexts.h"

#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtText.h"
#include "resources/Resource.h"

namespace {

// Applies to each wait separately: AwaitEndOfRun and WaitUntilIdle may each use it up in one test.
constexpr std::chrono::seconds kRunLimit{40};
// The second line names the firmware file that SetUp writes beside it, so the two names must
// change together.
const std::string kDescription = "TQ9.1 ZQT 1.07\r\nTQ91_ZQT_v1.07.bin\r\n";

// Any other icon, such as Critical, becomes None, so a test that expects Warning still fails on
// it.
platform::MessageIcon IconOf(const QMessageBox& box) {
    switch (box.icon()) {
        case QMessageBox::Warning: return platform::MessageIcon::Warning;
        case QMessageBox::Information: return platform::MessageIcon::Information;
        default: return platform::MessageIcon::None;
    }
}

// Null when nothing modal is up and also when the modal widget is some other dialog, since the
// cast then fails.
QMessageBox* ShownMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box != nullptr && box->isVisible() ? box : nullptr;
}

// Empty text can mean an empty line or no window at all. It reads a widget, so ReadLines calls it
// through OnWindowThread.
std::string LineText(int id) {
    platform::qt::QtDialogWindow* window = QtDialogProbe::TopWindow();
    return window == nullptr ? std::string() : platform::qt::ToStdString(window->Controls().Text(id));
}

}  // namespace

std::string WrittenClosingText() { return kWrittenClosingText; }

std::string Progress(int page, int resent) {
    return "Sending firmware page    " + std::to_string(page) +
           "  of    3.   Number of firmware pages that had to be resent =  " + std::to_string(resent);
}

// 7 * 256 is a multiple of 256, so i * 7 alone would repeat every 256 bytes. Adding i / 256 shifts
// each block by one: bytes 0, 256 and 512 are 3, 4 and 5. A page sent twice or in the wrong place
// therefore shows up in a comparison.
Bytes TestFirmware() {
    Bytes firmware(600);
    for (std::size_t i = 0; i < firmware.size(); ++i) firmware[i] = static_cast<std::uint8_t>(i * 7 + i / 256 + 3);
    return firmware;
}

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

void EndToEnd::SetUp() {
    SetEnvironment("XDG_CONFIG_HOME", folder / "config");
    SetEnvironment("XDG_STATE_HOME", folder / "state");
    SetEnvironment("XDG_RUNTIME_DIR", folder / "runtime");
    // The companion is looked for only on a display that a test starts itself.
    SetEnvironment("DISPLAY", std::nullopt);
    for (const char* name : {"program", "temp", "runtime", "config/Quendrel Systems"})
        std::filesystem::create_directories(folder / name);
    // Run folders go only into a folder of the user's own that nobody else can reach.
    for (const char* name : {"runtime", "temp"}) chmod((folder / name).c_str(), 0700);
    folder.WriteFile("program/Veltaro_TQ91_OBQ_ZQT.txt", kDescription);
    folder.WriteFile("program/TQ91_ZQT_v1.07.bin", AsText(TestFirmware()));
    folder.WriteFile("config/Quendrel Systems/ZELT_Update.conf", kSettingsBefore);
    // Only the map's own entries count: no devices of this machine are added to it.
    places = {folder / "config/Quendrel Systems/serial-ports.conf", folder / "no-sys/", "/dev/",
              folder / "no-by-id/"};
    // Only a pointer to the fixture's member is handed over, so TearDown must clear it before the
    // fixture is destroyed.
    platform::SetPortMapPlaces(&places);
    session.SetFolders(folder / "program/", folder / "temp/");
}

void EndToEnd::TearDown() {
    simulator.reset();
    platform::SetPortMapPlaces(nullptr);
    // Goes backwards so that a variable set twice ends with its oldest saved value, the one from
    // before the test.
    for (auto it = savedEnvironment.rbegin(); it != savedEnvironment.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
}

// An empty optional removes the variable. The old value is copied into a string before the change,
// because setenv may invalidate the pointer that getenv returned.
void EndToEnd::SetEnvironment(const char* name, const std::optional<std::string>& value) {
    const char* previous = std::getenv(name);
    savedEnvironment.emplace_back(name, previous != nullptr ? std::optional<std::string>(previous) : std::nullopt);
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

// A failed ASSERT leaves only this function, with COM7 not yet mapped; the calling test carries
// on.
void EndToEnd::StartSimulator(const std::vector<std::string>& faults, bool oneRun) {
    std::vector<std::string> args = {"--ready-after", "1", "--image", folder / "received.bin", "--log",
                                     folder / "traffic.log"};
    if (oneRun) args.push_back("--once");
    args.insert(args.end(), faults.begin(), faults.end());
    simulator = std::make_unique<SimulatorProcess>(args, false);
    ASSERT_TRUE(simulator->Ready()) << "the simulator did not start";
    MapPort(simulator->Path());
}

// COM7 is the only entry written, which is why BeginUpdate can expect it on the first port button.
void EndToEnd::MapPort(const std::string& path) {
    folder.WriteFile("config/Quendrel Systems/serial-ports.conf", "COM7=" + path + "\n");
}

// Needs a started simulator. A negative status means it has not ended: with stopsByItself false
// the status starts at -1, so Terminate is called without a first wait. The log is read last,
// after the wait for the exit, so that late events are in it.
std::vector<TrafficEvent> EndToEnd::FinishSimulator(int* exitStatus, bool stopsByItself) {
    int status = stopsByItself ? simulator->WaitForExit(3000) : -1;
    if (status < 0) {
        simulator->Terminate();
        status = simulator->WaitForExit(3000);
    }
    if (exitStatus != nullptr) *exitStatus = status;
    return ReadTrafficLog(folder / "traffic.log");
}

// Reads the whole log again every 20 ms and gives up after 10 seconds. The log is looked at before
// the clock, so an event already there is found at once.
bool EndToEnd::WaitForTraffic(const std::string& kind) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FirstOfKind(ReadTrafficLog(folder / "traffic.log"), kind) < 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The port is picked before the update is begun, as the run needs one. The ASSERTs end this
// function only, not the script that calls it.
void EndToEnd::BeginUpdate(QtDialogProbe& probe) {
    ASSERT_EQ(probe.Text(IDC_PORT_1), "COM7");
    ASSERT_TRUE(probe.Click(IDC_PORT_1));
    ASSERT_TRUE(probe.Click(IDC_BEGIN_UPDATE));
}

// If the limit passes without a box, the box stays empty but the progress collected so far is
// returned.
RunEnd EndToEnd::AwaitEndOfRun(QtDialogProbe& probe) {
    RunEnd end;
    probe.WaitUntil(
        [&] {
            std::string progress = LineText(IDC_PROGRESS_LINE);
            // Polling sees the same text many times, so only a change is kept: page 1, page 1,
            // page 2 gives two entries.
            if (!progress.empty() && (end.progress.empty() || end.progress.back() != progress))
                end.progress.push_back(progress);
            QMessageBox* box = ShownMessageBox();
            if (box == nullptr) return false;
            end.box = SeenMessageBox{platform::qt::ToStdString(box->windowTitle()),
                                     platform::qt::ToStdString(box->text()), IconOf(*box)};
            // Everything is read while the box is still up. Once Ok is clicked the window goes on,
            // and the state no longer belongs to that moment.
            end.resultLineAtBox = LineText(IDC_RESULT_LINE);
            end.portOpenAtBox = session.IsPortOpen();
            end.pageImageAtBox = PageImageExists();
            end.settingsAtBox = Settings();
            box->button(QMessageBox::Ok)->click();
            return true;
        },
        kRunLimit);
    return end;
}

// Meant for after AwaitEndOfRun: the same conditions can hold before a run has begun. A missing
// button counts as not idle.
bool EndToEnd::WaitUntilIdle(QtDialogProbe& probe) {
    return probe.WaitUntil(
        [] {
            QWidget* begin = QtDialogProbe::Widget(IDC_BEGIN_UPDATE);
            QWidget* done = QtDialogProbe::Widget(IDC_DONE);
            return ShownMessageBox() == nullptr && begin != nullptr && begin->isEnabled() && done->isEnabled();
        },
        kRunLimit);
}

// Reads all four in one call on the window's thread, so no update of the window falls between
// them.
WindowLines EndToEnd::ReadLines(QtDialogProbe& probe) {
    return probe.OnWindowThread([] {
        return WindowLines{LineText(IDC_BEGIN_UPDATE), LineText(IDC_BOOT_LOADER_LINE), LineText(IDC_PROGRESS_LINE),
                           LineText(IDC_RESULT_LINE)};
    });
}

void EndToEnd::ExpectControlsRestored(QtDialogProbe& probe) {
    EXPECT_EQ(probe.Text(IDC_BEGIN_UPDATE), "Begin Update");
    for (int id : {IDC_BEGIN_UPDATE, IDC_DONE, IDC_REFRESH_PORTS, IDC_CONTACT_INFO, IDC_PORT_1})
        EXPECT_TRUE(probe.Enabled(id)) << "control " << id;
}

bool EndToEnd::PortOpen(QtDialogProbe& probe) {
    return probe.OnWindowThread([this] { return session.IsPortOpen(); });
}

bool EndToEnd::PageImageExists() const { return std::filesystem::exists(session.PageImagePath()); }

std::string EndToEnd::Settings() const { return folder.ReadFile("config/Quendrel Systems/ZELT_Update.conf"); }

// Two or more traces give an empty string too, so an unexpected extra run fails the test instead
// of one trace being picked at random.
std::string EndToEnd::RunTrace() const {
    const std::string traces = folder / "state/Quendrel Systems/ZELT_Update/traces";
    std::vector<std::string> paths;
    // directory_iterator throws on a missing folder, and a run that left no trace may not have
    // created it.
    if (std::filesystem::is_directory(traces))
        for (const auto& entry : std::filesystem::directory_iterator(traces)) paths.push_back(entry.path().string());
    return paths.size() == 1 ? paths[0] : std::string();
}
