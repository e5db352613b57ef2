/*
 * Drives the update dialog through a fake host and checks the texts, timer, placement and command
 * handling that result. The fixture builds a session, a dialog on that session and the host; Open
 * gives the session its folders and then lets the host create the dialog. Tests set host values
 * such as the screen size before Open, send events after it, and read what the host recorded.
 */
#include <gtest/gtest.h>

#include "resources/Resource.h"
#include "tests/support/FakeDialogHost.h"
#include "tests/support/TestFolder.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

namespace {

class UpdateWindow : public ::testing::Test {
protected:
    UpdateWindow() : dialog(session) {}
    // Kept out of the constructor so that a test can change the host or install a backend before
    // the dialog is created.
    void Open() {
        session.SetFolders(folder.Path(), folder.Path());
        host.Create(dialog);
    }
    // Members are built in this order and destroyed in reverse: the folder outlives the session
    // that is given its path, and the session outlives the dialog constructed on it.
    TestFolder folder;
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog;
    FakeDialogHost host;
};

TEST_F(UpdateWindow, SetsItsTextsAtInitialisation) {
    Open();
    EXPECT_EQ(host.windowTitles.back(), "Veltaro TQ9.1 Radio in ZQT Indicator Firmware Update");
    // An assertion that ends the test, because the next line indexes the first entry and must not
    // run on an empty list.
    ASSERT_EQ(host.systemMenuEntries.size(), 1u);
    // The doubled ampersand is menu notation for one visible ampersand; a single one would mark
    // the next character as the access key.
    EXPECT_EQ(host.systemMenuEntries[0], "About Veltaro TQ9.1 Radio in ZQT Indicator Update && Contact Information...");
    EXPECT_EQ(host.Text(IDC_USE_WITH_LINE),
              "Use for updating Veltaro TQ9.1 Radio Embedded in a ZQT Tamsel or Orvix Indicator via a wireless link.");
    EXPECT_EQ(host.Text(IDC_LOGO_NOTE),
              "This update can only be used for ZQT Tamsel and Orvix Indicators that display this TQ9.1 logo on the "
              "product.");
    EXPECT_EQ(host.Text(IDC_INSTRUCTIONS),
              "Procedure for Updating the Veltaro TQ9.1 firmware in ZQT Tamsel and Orvix Indicators:\n"
              "  - Connect a Veltaro USB Base or RS-232 Base to a USB or serial port on your PC.\n"
              "  - If you connected the Base to a USB port, you may need to press the \"Refresh Serial Ports\" "
              "button.\n"
              "  - Select the appropriate serial port (only installed ports are displayed).\n"
              "  - Press the Begin Update button below.\n"
              "\n"
              "  - Refer to the \"Using ZQT Indicator with Veltaro\" Tech Note for the procedure to access the Radio "
              "Menu.\n"
              "  - This Tech Note can be accessed from the Brevo and Extended Setup Programs and the Product "
              "Resources DVD.\n"
              "\n"
              "  - Enter the Radio Menu on the ZQT Indicator.\n"
              "      -- Press and hold the \"IN mm\" button until uPd appears on the ZQT display (approx 4 seconds).\n"
              "      -- Release the \"IN mm\" button.\n"
              "      -- The firmware update should begin.\n"
              "      -- If you need to manually exit the uPd mode, press and release the OFF button.\n"
              "\n"
              "  - Monitor the Firmware Update Status information.\n"
              "  - A message box will indicate the success of the update.\n");
    // No run has begun, so there is no step to show yet.
    EXPECT_EQ(host.Text(IDC_STEP_LINE), "");
}

TEST_F(UpdateWindow, StartsThePollTimer) {
    Open();
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(host.timerId, 10u);
    EXPECT_EQ(host.timerPeriod, 500u);
    // The timer has to end with the window, or later ticks would be sent to a dialog that has
    // none.
    host.Destroy();
    EXPECT_FALSE(host.timerRunning);
}

TEST_F(UpdateWindow, IsPlacedCentredAcrossAndAQuarterDown) {
    host.screenWidth = 1024;
    host.screenHeight = 768;
    host.windowWidth = 800;
    host.windowHeight = 600;
    Open();
    // Across, half of the spare width: (1024 - 800) / 2 = 112. Down, a quarter of the spare
    // height: (768 - 600) / 4 = 42.
    EXPECT_EQ(host.windowLeft, 112);
    EXPECT_EQ(host.windowTop, 42);
}

TEST_F(UpdateWindow, EnterDoesNothingAndEscapeEndsTheIdleWindow) {
    Open();
    // Enter reaches a dialog as the OK command, which would normally close it; here it must leave
    // the window open.
    dialog.Dispatch(platform::EventKind::Command, platform::kIdOk);
    EXPECT_FALSE(host.ended);
    host.PressEscape();
    EXPECT_TRUE(host.ended);
    EXPECT_EQ(host.endResult, platform::kIdCancel);
}

TEST_F(UpdateWindow, ContactButtonAndSystemMenuEntryOpenTheSameAboutBox) {
    FakeDialogBackend backend;
    // Installed before any box is asked for, so that each opening is recorded by its resource id.
    platform::SetDialogBackend(&backend);
    Open();
    host.Click(IDC_CONTACT_INFO);
    host.ChooseSystemMenu(ID_SYSMENU_ABOUT);
    host.ChooseSystemMenu(ID_SYSMENU_ABOUT | 0x3);  // low four bits are the system's
    // One entry for each request: the button, the plain menu id, and the id with low bits set. A
    // handler that compared the whole value without masking those bits would miss the third.
    EXPECT_EQ(backend.opened, (std::vector<int>{IDD_ABOUTBOX, IDD_ABOUTBOX, IDD_ABOUTBOX}));
    EXPECT_FALSE(dialog.Dispatch(platform::EventKind::SysCommand, 0, 0xF060).handled);  // Close: the platform's
}

}  // namespace
