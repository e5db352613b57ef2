// The update window and the About box on a real X server of a given size: each window and every
// one of its controls lies on the screen, none at negative coordinates. Run by
// tests/qt/on-private-xvfb.sh, which starts the server; ZELT_SCREEN names the size it made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <string>

#include "platform/qt/QtDialogBackend.h"
#include "platform/qt/QtDialogWindow.h"
#include "resources/Resource.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestProgram.h"
#include "tests/support/qt/QtDialogDriver.h"
#include "ui/ZELT_UpdateDlg.h"

namespace {

std::string ExpectedScreen() {
    const char* size = std::getenv("ZELT_SCREEN");
    return size != nullptr ? size : "";
}

// What lies off the screen of the window on top, one line each; empty when all of it is on it.
std::string PartsOffTheScreen(QtDialogProbe& probe) {
    return probe.OnWindowThread([] {
        QApplication::processEvents();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QWidget* window = platform::qt::QtDialogBackend::OpenWindows().back();
        std::string off;
        // A control of no size (a place holder) is on the screen where its corner is.
        auto check = [&](const QRect& area, const QString& name) {
            const bool on = area.isEmpty() ? screen.contains(area.topLeft()) : screen.contains(area);
            if (on && area.left() >= 0 && area.top() >= 0) return;
            off += name.toStdString() + " at " + std::to_string(area.x()) + "," + std::to_string(area.y()) + " " +
                   std::to_string(area.width()) + "x" + std::to_string(area.height()) + "\n";
        };
        check(window->frameGeometry(), QStringLiteral("the window"));
        for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            check(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()),
                  control->objectName().isEmpty() ? control->metaObject()->className() : control->objectName());
        return off;
    });
}

TEST(ScreenFit, EveryControlLiesOnTheScreen) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "the check needs an X server";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(std::to_string(screen.width()) + "x" + std::to_string(screen.height()), ExpectedScreen());
    TestFolder folder;
    for (const char* name : {"Veltaro_TQ91_OBQ_ZQT.txt", "TQ91_ZQT_v1.07.bin"})
        std::filesystem::copy_file(std::string(ZELT_SAMPLES) + "/" + name, folder / name);
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog{session, 255};
    session.SetFolders(folder.Path(), folder.Path());
    QtDialogDriver::Run(dialog, [&](QtDialogProbe& probe) {
        ASSERT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow()->isVisible(); }));
        EXPECT_EQ(PartsOffTheScreen(probe), "") << "the update window";
        ASSERT_TRUE(probe.Click(IDC_CONTACT_INFO));
        ASSERT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow()->Layout().resourceId == IDD_ABOUTBOX; }));
        ASSERT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow()->isVisible(); }));
        EXPECT_EQ(PartsOffTheScreen(probe), "") << "the About box";
        probe.PressEnter();
        ASSERT_TRUE(probe.WaitUntil(
            [] { return QtDialogProbe::TopWindow()->Layout().resourceId == IDD_ZELT_UPDATE_DIALOG; }));
        probe.Click(IDC_DONE);
    });
}

}  // namespace
