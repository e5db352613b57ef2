// The About box in real Qt windows, opened from the update window: focus, Tab and the links.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtLinkText.h"
#include "resources/Resource.h"
#include "tests/support/qt/QtDialogDriver.h"
#include "tests/support/TestFolder.h"
#include "tests/ui/FakeDesktop.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

namespace {

bool FocusIsOnOk() { return QtDialogProbe::Widget(IDC_ABOUT_OK)->hasFocus(); }

// A point on the link's text, and one in the empty rest of the control.
QPoint OnTheText() { return {3, 4}; }
// Two pixels inside the right edge: in a control 200 wide that is x = 198, beside the text as long
// as the text is shorter than the control.
QPoint BesideTheText(QWidget* link) { return {link->width() - 2, 4}; }

// Moves and releases are delivered as Qt delivers them; whether they count is the control's call.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    // The button is the one that caused the event, and held is the state after it, so a release of
    // the left button passes LeftButton and NoButton. sendEvent delivers at once: the handler has
    // run when this returns.
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The members' order matters: desktop comes first, so its PATH is in place before the others
// exist, and it goes last, after the dialog that uses session.
class AboutBoxQt : public ::testing::Test {
protected:
    AboutBoxQt() {
        // The folder is empty, so the update window finds no description file and shows the
        // message box that OpenTheAboutBox answers first.
        session.SetFolders(folder.Path(), folder.Path());
    }
    // The update window reports its missing description file, then opens the box on request.
    static void OpenTheAboutBox(QtDialogProbe& probe) {
        ASSERT_TRUE(probe.AnswerMessageBox().has_value());
        ASSERT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow()->isVisible(); }));
        ASSERT_TRUE(probe.Click(IDC_CONTACT_INFO));
        // The layout's id tells which window is on top now; visibility alone would already hold
        // for the update window.
        ASSERT_TRUE(probe.WaitUntil([] {
            return QtDialogProbe::TopWindow()->Layout().resourceId == IDD_ABOUTBOX &&
                   QtDialogProbe::TopWindow()->isVisible();
        }));
    }

    FakeDesktop desktop;
    TestFolder folder;
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog{session};
};

TEST_F(AboutBoxQt, OpensFromContactInformationWithTheFocusOnOkWhichTabKeeps) {
    QtDialogDriver::Run(dialog, [](QtDialogProbe& probe) {
        OpenTheAboutBox(probe);
        // The focus may arrive after the window is visible, so it is waited for and not read once.
        EXPECT_TRUE(probe.WaitUntil(FocusIsOnOk));
        probe.OnWindowThread([] {
            // Each press goes to whatever holds the focus at that moment, so a Tab that moved it
            // would be followed from there.
            for (int press = 0; press < 3; ++press) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        });
        EXPECT_TRUE(probe.OnWindowThread(FocusIsOnOk));
        probe.PressEnter();
        EXPECT_TRUE(probe.WaitUntil(
            [] { return QtDialogProbe::TopWindow()->Layout().resourceId == IDD_ZELT_UPDATE_DIALOG; }));
    });
}

TEST_F(AboutBoxQt, TheLinksLookLikeLinksAndTakeNoFocusByTab) {
    QtDialogDriver::Run(dialog, [](QtDialogProbe& probe) {
        OpenTheAboutBox(probe);
        probe.OnWindowThread([] {
            for (int id : {IDC_WEB_LINK, IDC_SALES_EMAIL_LINK, IDC_SUPPORT_EMAIL_LINK}) {
                auto* link = dynamic_cast<platform::qt::QtLinkText*>(QtDialogProbe::Widget(id));
                ASSERT_NE(link, nullptr) << id;
                EXPECT_TRUE(link->IsLink()) << id;
                EXPECT_TRUE(link->font().underline()) << id;
                // Compared with the palette's own link colour, so the check does not depend on one
                // colour scheme.
                EXPECT_EQ(link->palette().color(QPalette::WindowText), link->palette().color(QPalette::Link)) << id;
                // Only the Tab bit is tested: a click may still give a link the focus, as the next
                // test needs.
                EXPECT_EQ(link->focusPolicy() & Qt::TabFocus, 0) << id;
            }
        });
    });
}

// A click gives the link the focus, which goes back to OK at once; the press opens the mail.
TEST_F(AboutBoxQt, AClickOnALinkOpensItsTargetAndTheFocusReturnsToOk) {
    QtDialogDriver::Run(dialog, [this](QtDialogProbe& probe) {
        OpenTheAboutBox(probe);
        probe.OnWindowThread([] {
            QWidget* link = QtDialogProbe::Widget(IDC_SUPPORT_EMAIL_LINK);
            QTest::mousePress(link, Qt::LeftButton, {}, OnTheText());
            // Read between press and release: the focus must be back on OK as soon as the press is
            // handled.
            EXPECT_TRUE(FocusIsOnOk());
            QTest::mouseRelease(link, Qt::LeftButton, {}, OnTheText());
        });
        // The target is opened by another process, which needs time to write its record.
        auto opened = desktop.WaitForOpened(1);
        EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{
                              {"mailto:support@quendrel.com?Subject=Firmware Update Program"}}));
        EXPECT_EQ(probe.TopLayoutId(), IDD_ABOUTBOX);  // the box stays open
    });
}

TEST_F(AboutBoxQt, MovesReleasesOtherButtonsAndPressesBesideTheTextOpenNothing) {
    QtDialogDriver::Run(dialog, [](QtDialogProbe& probe) {
        OpenTheAboutBox(probe);
        probe.OnWindowThread([] {
            QWidget* link = QtDialogProbe::Widget(IDC_WEB_LINK);
            SendMouse(link, QEvent::MouseMove, OnTheText(), Qt::NoButton, Qt::NoButton);
            EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
            SendMouse(link, QEvent::MouseButtonRelease, OnTheText(), Qt::LeftButton, Qt::NoButton);
            SendMouse(link, QEvent::MouseButtonPress, OnTheText(), Qt::RightButton, Qt::RightButton);
            SendMouse(link, QEvent::MouseButtonPress, BesideTheText(link), Qt::LeftButton, Qt::LeftButton);
        });
        // A check that nothing happened could pass merely by being early, so it comes after
        // Flush().
        probe.Flush();
        EXPECT_TRUE(FakeDesktop::NothingStarted());
    });
}

}  // namespace
