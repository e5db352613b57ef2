// The update window in real Qt windows: its texts, controls, geometry and ways to end.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGroupBox>
#include <cmath>

#include "platform/qt/QtDialogWindow.h"
#include "resources/Resource.h"
#include "tests/support/qt/QtDialogDriver.h"
#include "tests/support/ScopedPortMap.h"
#include "tests/support/TestFolder.h"
#include "ui/WindowTexts.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

namespace {

// The window with a program folder that holds no description file.
class UpdateWindowQt : public ::testing::Test {
protected:
    // The members, the dialog among them, are already built when this body runs. The folders reach
    // the dialog through the session, and have to be set before the test starts the dialog.
    UpdateWindowQt() {
        session.SetFolders(folder.Path(), folder.Path());
    }
    // The missing description file is reported while the window initialises.
    static void AnswerTheDescriptionFileWarning(QtDialogProbe& probe) {
        std::optional<SeenMessageBox> box = probe.AnswerMessageBox();
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->caption, "Veltaro TQ9.1 Radio in ZQT Indicator Update");
        EXPECT_EQ(box->icon, platform::MessageIcon::Warning);
        ASSERT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow()->isVisible(); }));
    }
    // What the update run does to the window while a run is armed.
    void LockAsWhileArmed(QtDialogProbe& probe, bool locked) {
        probe.WhileOpen(dialog, [this, locked] {
            for (int id : {IDC_DONE, IDC_REFRESH_PORTS, IDC_CONTACT_INFO}) dialog.EnableDlgItem(id, !locked);
            dialog.EnableSystemMenuCommands(!locked);
        });
    }

    // The order of these members matters: the dialog is built from the session, and destruction
    // runs in reverse, so the folder outlives both.
    TestFolder folder;
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog{session};
};

TEST_F(UpdateWindowQt, OpensWithItsTextsAndTheIdleControls) {
    QtDialogDriver::Run(dialog, [](QtDialogProbe& probe) {
        AnswerTheDescriptionFileWarning(probe);
        EXPECT_EQ(probe.Title(), "Veltaro TQ9.1 Radio in ZQT Indicator Firmware Update");
        EXPECT_EQ(
            probe.Text(IDC_USE_WITH_LINE),
            "Use for updating Veltaro TQ9.1 Radio Embedded in a ZQT Tamsel or Orvix Indicator via a wireless link.");
        EXPECT_EQ(probe.Text(IDC_LOGO_NOTE),
                  "This update can only be used for ZQT Tamsel and Orvix Indicators that display this TQ9.1 logo on "
                  "the product.");
        EXPECT_EQ(probe.Text(IDC_INSTRUCTIONS), InstructionText());
        // The comparison above would still hold if the shared text itself were cut short; this one
        // pins its last words.
        EXPECT_TRUE(probe.Text(IDC_INSTRUCTIONS).ends_with("success of the update.\n"));
        EXPECT_EQ(probe.Text(IDC_FIRMWARE_FILE_LINE), "Firmware file  =");
        EXPECT_EQ(probe.Text(IDC_STEP_LINE), "");
        EXPECT_EQ(probe.Text(IDC_DONE), "Done");
        EXPECT_EQ(probe.Text(IDC_REFRESH_PORTS), "Refresh Serial Ports");
        EXPECT_EQ(probe.Text(IDC_CONTACT_INFO), "Contact Information");
        EXPECT_EQ(probe.OnWindowThread([] {
            QStringList titles;
            for (auto* box : QtDialogProbe::TopWindow()->findChildren<QGroupBox*>()) titles << box->title();
            // findChildren promises no order that matches the screen, so the titles are sorted
            // before they are joined. The blank at the end of each title is part of the expected
            // text.
            titles.sort();
            return titles.join('|').toStdString();
        }),
                  "Firmware Update Status: |Instructions: |Serial Port: ");
        // Without a description file there is nothing to send, so the button stays disabled. The
        // Enter test further down supplies both files and finds it enabled.
        EXPECT_FALSE(probe.Enabled(IDC_BEGIN_UPDATE));
        EXPECT_EQ(probe.Text(IDC_BEGIN_UPDATE), "Begin Update");
        for (int id : {IDC_DONE, IDC_REFRESH_PORTS, IDC_CONTACT_INFO}) EXPECT_TRUE(probe.Enabled(id)) << id;
        EXPECT_TRUE(probe.OnWindowThread([] { return QtDialogProbe::Widget(IDC_DONE)->hasFocus(); }));
        // Every id in this range must have a widget, so the port ids have to stay consecutive.
        for (int id = IDC_PORT_1; id <= IDC_PORT_22; ++id) EXPECT_NE(QtDialogProbe::Widget(id), nullptr);
    });
}

TEST_F(UpdateWindowQt, LaysOutItsControlsInWindowsDialogUnits) {
    QtDialogDriver::Run(dialog, [](QtDialogProbe& probe) {
        AnswerTheDescriptionFileWarning(probe);
        probe.OnWindowThread([] {
            platform::qt::QtDialogWindow* window = QtDialogProbe::TopWindow();
            // Windows' units for 8 pt: the Win32 window's size at the same dots per inch.
            const double pixels = static_cast<double>(std::lround(8 * window->logicalDpiY() / 72.0));
            const double baseX = static_cast<double>(std::lround(pixels * 6 / 11));
            const double baseY = static_cast<double>(std::lround(pixels * 13 / 11));
            // A horizontal unit is a quarter of the base width and a vertical one an eighth of the
            // base height. At 96 dots per inch x(647) is 970.5, rounded to 971, and y(392) is 637.
            auto x = [baseX](int du) { return static_cast<int>(std::lround(du * baseX / 4)); };
            auto y = [baseY](int du) { return static_cast<int>(std::lround(du * baseY / 8)); };
            EXPECT_EQ(window->size(), QSize(x(647), y(392)));
            // Position and size are converted separately. At 96 dots per inch this button is at
            // 500, 605 and measures 150 by 23.
            EXPECT_EQ(QtDialogProbe::Widget(IDC_BEGIN_UPDATE)->geometry(), QRect(x(333), y(372), x(100), y(14)));
            EXPECT_EQ(QtDialogProbe::Widget(IDC_PORT_22)->geometry(), QRect(x(584), y(52), x(36), y(10)));
            EXPECT_EQ(QtDialogProbe::Widget(IDC_LOGO_NOTE)->geometry(), QRect(x(60), y(92), x(560), y(22)));
        });
    });
}

TEST_F(UpdateWindowQt, EscapeEndsTheIdleWindow) {
    int result = QtDialogDriver::Run(dialog, [](QtDialogProbe& probe) {
        AnswerTheDescriptionFileWarning(probe);
        probe.PressEscape();
        // TopWindow() is null once no window is open, so this waits for the real end of the
        // dialog.
        EXPECT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow() == nullptr; }));
    });
    // Escape gives the same result as the Done button, so a caller cannot tell the two apart.
    EXPECT_EQ(result, IDC_DONE);
}

TEST_F(UpdateWindowQt, EscapeAndTheCloseBoxDoNothingWhileARunHoldsTheWindow) {
    int result = QtDialogDriver::Run(dialog, [this](QtDialogProbe& probe) {
        AnswerTheDescriptionFileWarning(probe);
        LockAsWhileArmed(probe, true);
        probe.PressEscape();
        probe.PressCloseBox();
        // A click on a disabled control is reported as false, which shows that the lock reached
        // the button too.
        EXPECT_FALSE(probe.Click(IDC_DONE));
        // The window count proves something only after the earlier key press and close request
        // have been handled; before that, a window about to close would still be counted.
        probe.Flush();
        EXPECT_EQ(probe.OpenWindowCount(), 1);
        // The same close request is now repeated with the lock lifted. Its success shows that the
        // lock held the window open before, and it lets DoModal return.
        LockAsWhileArmed(probe, false);
        probe.PressCloseBox();
        EXPECT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow() == nullptr; }));
    });
    EXPECT_EQ(result, IDC_DONE);
}

TEST_F(UpdateWindowQt, ContactInformationOpensTheAboutBoxOverTheWindow) {
    QtDialogDriver::Run(dialog, [](QtDialogProbe& probe) {
        AnswerTheDescriptionFileWarning(probe);
        EXPECT_TRUE(probe.Click(IDC_CONTACT_INFO));
        // The resource id tells which dialog is on top, and visibility that it has finished
        // opening; the title is read only when both hold.
        ASSERT_TRUE(probe.WaitUntil([] {
            return QtDialogProbe::TopWindow()->Layout().resourceId == IDD_ABOUTBOX &&
                   QtDialogProbe::TopWindow()->isVisible();
        }));
        EXPECT_EQ(probe.Title(), "About Veltaro TQ9.1 Radio in ZQT Indicator Update");
        EXPECT_EQ(probe.OpenWindowCount(), 2);
        probe.PressEnter();
        // The update window has to be on top again before the click, or Done would be looked for
        // in the About box.
        ASSERT_TRUE(
            probe.WaitUntil([] { return QtDialogProbe::TopWindow()->Layout().resourceId == IDD_ZELT_UPDATE_DIALOG; }));
        EXPECT_TRUE(probe.Click(IDC_DONE));
        EXPECT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow() == nullptr; }));
    });
}

// Enter presses the focused push button, as in a Win32 dialog. Begin Update is seen pressed by
// the port it cannot open: COM1's device is a plain file.
TEST(UpdateWindowEnterQt, EnterPressesTheFocusedPushButtonOnly) {
    // In box, nullptr means that no message box may appear. ends says whether Enter alone closes
    // the window; if not, the test closes it through Done.
    struct Case {
        const char* what;
        int focus;  // 0: no control has the focus
        const char* box;
        bool ends;
    } const cases[] = {
        {"Begin Update", IDC_BEGIN_UPDATE, "Unable to open serial port COM1     ", false},
        {"Done", IDC_DONE, nullptr, true},
        {"a port button", IDC_PORT_1, nullptr, false},
        {"nothing focused", 0, nullptr, false},
    };
    TestFolder folder;
    // The description names the version and the firmware file, and that file exists, which enables
    // Begin Update in every case.
    folder.WriteFile("Veltaro_TQ91_OBQ_ZQT.txt", "1.07\nTQ91_ZQT_v1.07.bin\n");
    folder.WriteFile("TQ91_ZQT_v1.07.bin", "firmware");
    folder.WriteFile("node", "");
    // The map lives outside the loop, so COM1 leads to the plain file in all cases.
    ScopedPortMap portMap{folder.Path(), "COM1=" + folder.Path() + "node\n"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new session and dialog, because the previous dialog has already ended.
        CUpdateSession session{TestSettings(), TestIdentity()};
        session.SetFolders(folder.Path(), folder.Path());
        CZELT_UpdateDlg dialog{session};
        int result = QtDialogDriver::Run(dialog, [&c](QtDialogProbe& probe) {
            ASSERT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow()->isVisible(); }));
            ASSERT_TRUE(probe.Enabled(IDC_BEGIN_UPDATE));
            probe.OnWindowThread([&c] {
                QWidget* focused = QtDialogProbe::TopWindow()->focusWidget();
                if (c.focus == 0 && focused != nullptr) focused->clearFocus();
                if (c.focus != 0) QtDialogProbe::Widget(c.focus)->setFocus();
            });
            probe.PressEnter();
            // Returns early because the window is gone: the checks and the click on Done below
            // need an open one.
            if (c.ends) {
                EXPECT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow() == nullptr; }));
                return;
            }
            // An expected box gets up to five seconds. Where none is expected the wait runs its
            // full length, so it is kept to 300 ms.
            std::optional<SeenMessageBox> box = probe.AnswerMessageBox(std::chrono::milliseconds(c.box ? 5000 : 300));
            // Only the first paragraph is compared. Without a blank line find gives npos and
            // substr keeps the whole text. "none" stands for a missing box, so one comparison
            // covers both kinds of case.
            const std::string text = box.has_value() ? box->text.substr(0, box->text.find("\n\n")) : "none";
            EXPECT_EQ(text, c.box ? c.box : "none");
            EXPECT_EQ(probe.OpenWindowCount(), 1);
            EXPECT_TRUE(probe.Click(IDC_DONE));
            EXPECT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow() == nullptr; }));
        });
        EXPECT_EQ(result, IDC_DONE);
    }
}

}  // namespace
