#include <gtest/gtest.h>

#include "resources/Resource.h"
#include "tests/support/FakeDialogHost.h"
#include "tests/support/TestFolder.h"
#include "ui/WindowTexts.h"
#include "ui/ZELT_UpdateDlg.h"

namespace {

class UpdateWindow : public ::testing::Test {
protected:
    void Open() {
        dialog.m_strProgramFolder = folder.Path();
        dialog.m_strTempFolder = folder.Path();
        host.Create(dialog);
    }
    TestFolder folder;
    CZELT_UpdateDlg dialog;
    FakeDialogHost host;
};

TEST_F(UpdateWindow, SetsItsTextsAtInitialisation) {
    Open();
    EXPECT_EQ(host.windowTitles.back(), "Veltaro TQ9.1 Radio in ZQT Indicator Firmware Update");
    ASSERT_EQ(host.systemMenuEntries.size(), 1u);
    EXPECT_EQ(host.systemMenuEntries[0], "About Veltaro TQ9.1 Radio in ZQT Indicator Update && Contact Information...");
    EXPECT_EQ(host.Text(IDC_USE_WITH_LINE),
              "Use for updating Veltaro TQ9.1 Radio Embedded in a ZQT Tamsel or Orvix Indicator via a wireless link.");
    EXPECT_EQ(host.Text(IDC_LOGO_NOTE), LogoNoteText());
    EXPECT_EQ(host.Text(IDC_INSTRUCTIONS), InstructionText());
    EXPECT_EQ(InstructionText().back(), '\n');
    EXPECT_TRUE(InstructionText().ends_with("sentence.\n") ||
                InstructionText().ends_with("  - A message box will indicate the success of the update.\n"));
    EXPECT_EQ(host.Text(IDC_STEP_LINE), "");
    EXPECT_EQ(dialog.m_bLogoReady, 1);
}

TEST_F(UpdateWindow, StartsThePollTimer) {
    Open();
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(host.timerId, 10u);
    EXPECT_EQ(host.timerPeriod, 500u);
    EXPECT_EQ(dialog.m_nTimer, 10u);
    host.Destroy();
    EXPECT_FALSE(host.timerRunning);
}

TEST_F(UpdateWindow, IsPlacedCentredAcrossAndAQuarterDown) {
    host.screenWidth = 1024;
    host.screenHeight = 768;
    host.windowWidth = 800;
    host.windowHeight = 600;
    Open();
    EXPECT_EQ(host.windowLeft, 112);
    EXPECT_EQ(host.windowTop, 42);
}

TEST_F(UpdateWindow, EnterDoesNothingAndEscapeEndsTheIdleWindow) {
    Open();
    dialog.Dispatch(platform::EventKind::Command, platform::kIdOk);
    EXPECT_FALSE(host.ended);
    host.PressEscape();
    EXPECT_TRUE(host.ended);
    EXPECT_EQ(host.endResult, platform::kIdCancel);
}

TEST_F(UpdateWindow, CannotBeEndedWhileDoneAndCloseAreLocked) {
    Open();
    host.EnableDlgItem(IDC_DONE, false);
    host.EnableSystemMenuCommands(false);
    host.PressEscape();
    host.CloseFromTitleBar();
    EXPECT_FALSE(host.ended);
}

TEST_F(UpdateWindow, ContactButtonAndSystemMenuEntryOpenTheSameAboutBox) {
    FakeDialogBackend backend;
    platform::SetDialogBackend(&backend);
    Open();
    host.Click(IDC_CONTACT_INFO);
    host.ChooseSystemMenu(ID_SYSMENU_ABOUT);
    host.ChooseSystemMenu(ID_SYSMENU_ABOUT | 0x3);  // low four bits are the system's
    EXPECT_EQ(backend.opened, (std::vector<int>{IDD_ABOUTBOX, IDD_ABOUTBOX, IDD_ABOUTBOX}));
    EXPECT_FALSE(dialog.Dispatch(platform::EventKind::SysCommand, 0, 0xF060).handled);  // Close: the platform's
}

}  // namespace
