// Takes the screenshots of docs/screenshots from the real Qt windows on an X server (Xvfb):
// the update window idle (alone and on the whole 1024 x 768 screen), armed, with the success
// message of a transfer and after it, and the About box. The transfer is a real one against the simulated Base and indicator.
// Run by tools/screenshots.sh; ZELT_SCREENSHOT_DIR names the folder for the pictures.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/qt/QtDialogBackend.h"
#include "platform/qt/QtDialogWindow.h"
#include "resources/Resource.h"
#include "tests/support/TestFolder.h"
#include "tests/support/qt/QtDialogDriver.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

extern char** environ;

namespace {

std::string OutputFolder() {
    const char* folder = std::getenv("ZELT_SCREENSHOT_DIR");
    return folder != nullptr ? folder : "";
}

// zelt-simulator on a pseudo-terminal reached through `link`; the indicator gets ready at the
// sixth poll, so the window stays armed for about three seconds.
class Simulator {
public:
    explicit Simulator(const std::string& link) {
        std::vector<std::string> args = {ZELT_SIMULATOR, "--link", link, "--ready-after", "6"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ);
        for (int i = 0; i < 100 && !std::filesystem::exists(link); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~Simulator() {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

private:
    pid_t m_pid = -1;
};

// What the X server shows where the window on top lies, dialogs and message boxes over it
// included. The pause lets the last repaints reach the server.
void Shoot(QtDialogProbe& probe, const std::string& name, bool wholeUpdateWindow = false) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    bool saved = probe.OnWindowThread([&] {
        QApplication::processEvents();
        const auto& windows = platform::qt::QtDialogBackend::OpenWindows();
        QWidget* window = wholeUpdateWindow ? windows.front() : windows.back();
        QRect area = window->frameGeometry();
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        return shot.save(QString::fromStdString(OutputFolder() + "/" + name), "PNG");
    });
    EXPECT_TRUE(saved) << name;
}

// The whole screen, to show where the window lies on it.
void ShootScreen(QtDialogProbe& probe, const std::string& name) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    bool saved = probe.OnWindowThread([&] {
        QApplication::processEvents();
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        return shot.save(QString::fromStdString(OutputFolder() + "/" + name), "PNG");
    });
    EXPECT_TRUE(saved) << name;
}

bool MessageBoxIsOpen() { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; }

TEST(Screenshots, UpdateWindowAndAboutBox) {
    ASSERT_FALSE(OutputFolder().empty()) << "ZELT_SCREENSHOT_DIR names the folder for the pictures";
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "screenshots are taken on an X server";
    TestFolder folder;
    Simulator simulator(folder / "base");
    std::string config = std::string(std::getenv("XDG_CONFIG_HOME")) + "/Quendrel Systems";
    std::filesystem::create_directories(config);
    std::ofstream(config + "/serial-ports.conf") << "COM3=" << folder / "base" << "\n";
    for (const char* name : {"Veltaro_TQ91_OBQ_ZQT.txt", "TQ91_ZQT_v1.07.bin"})
        std::filesystem::copy_file(std::string(ZELT_SAMPLES) + "/" + name, folder / name);
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog{session, 3};
    session.SetFolders(folder.Path(), folder.Path());
    QtDialogDriver::Run(dialog, [&](QtDialogProbe& probe) {
        ASSERT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow()->isVisible(); }));
        Shoot(probe, "update-window-idle.png");
        ShootScreen(probe, "update-window-on-1024x768-screen.png");

        ASSERT_TRUE(probe.Click(IDC_BEGIN_UPDATE));
        ASSERT_TRUE(probe.WaitUntil([&] { return session.IsArmed(); }));
        Shoot(probe, "update-window-armed.png");

        ASSERT_TRUE(probe.WaitUntil(MessageBoxIsOpen, std::chrono::seconds(30)));
        Shoot(probe, "update-window-success-message.png", true);
        ASSERT_TRUE(probe.AnswerMessageBox().has_value());
        Shoot(probe, "update-window-after-transfer.png");

        ASSERT_TRUE(probe.Click(IDC_CONTACT_INFO));
        ASSERT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow()->Layout().resourceId == IDD_ABOUTBOX; }));
        Shoot(probe, "about-box.png");
        probe.PressEnter();
        ASSERT_TRUE(probe.WaitUntil(
            [] { return QtDialogProbe::TopWindow()->Layout().resourceId == IDD_ZELT_UPDATE_DIALOG; }));
        probe.Click(IDC_DONE);
    });
}

}  // namespace
