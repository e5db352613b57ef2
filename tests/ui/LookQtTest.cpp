// The pictures compiled into the Qt program, and the logo as the update window shows it.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtPictures.h"
#include "resources/Resource.h"
#include "tests/support/qt/QtDialogDriver.h"
#include "tests/support/TestFolder.h"
#include "ui/FloodFill.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

using platform::Color;
using platform::Picture;

namespace {

// Checks the logo and icon resources by themselves first, then the running window against a
// picture computed here by the same steps: load the logo, fill its surround, scale it. The window
// test reads the background and the frame from the live window, so it depends on no fixed colour
// or position.
constexpr Color kWhite{255, 255, 255};
constexpr Color kGrey{200, 200, 200};

// 50 x 50 with white corners; the fill reaches the whole edge but not the white inside.
TEST(Pictures, TheLogoHasAWhiteSurroundAndWhiteInsideItsBorder) {
    Picture logo = platform::qt::LoadBitmapResource(IDB_LOGO);
    ASSERT_EQ(logo.width, 50);
    ASSERT_EQ(logo.height, 50);
    for (auto [x, y] : {std::pair{0, 0}, {49, 0}, {0, 49}, {49, 49}}) EXPECT_EQ(logo.At(x, y), kWhite);
    FillWhiteSurround(logo, kGrey);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(logo.At(i, 0), kGrey);
        EXPECT_EQ(logo.At(i, 49), kGrey);
        EXPECT_EQ(logo.At(0, i), kGrey);
        EXPECT_EQ(logo.At(49, i), kGrey);
    }
    int enclosedWhite = 0;
    // After the grey fill, white is left only where the fill from the corners could not reach, so
    // this counts the enclosed part.
    for (const Color& pixel : logo.pixels) enclosedWhite += pixel == kWhite ? 1 : 0;
    EXPECT_GT(enclosedWhite, 200);
}

TEST(Pictures, TheIconHasItsTwoSizes) {
    // Further sizes would be accepted; only these two are required.
    QList<QSize> sizes = platform::qt::ApplicationIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
}

// What the window shows in the logo's square is the filled logo stretched to the frame's width.
TEST(LogoQt, TheWindowShowsTheLogoInASquareAsWideAsTheFrame) {
    TestFolder folder;
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog{session};
    session.SetFolders(folder.Path(), folder.Path());
    QtDialogDriver::Run(dialog, [](QtDialogProbe& probe) {
        // A message box is expected during the start and has to be answered before the wait for
        // the window.
        ASSERT_TRUE(probe.AnswerMessageBox().has_value());
        ASSERT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow()->isVisible(); }));
        // Qt widgets may be used only on the thread that runs the window, so all reading and
        // comparing happens there.
        probe.OnWindowThread([] {
            platform::qt::QtDialogWindow* window = QtDialogProbe::TopWindow();
            QRect frame = QtDialogProbe::Widget(IDC_LOGO_FRAME)->geometry();
            // QImage's comparison also requires equal formats, so the grab is brought to 24-bit
            // RGB.
            QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB888);
            // The frame is a hidden placeholder: only its left, top and width count.
            EXPECT_FALSE(QtDialogProbe::Widget(IDC_LOGO_FRAME)->isVisibleTo(window));
            EXPECT_TRUE(window->windowIcon().availableSizes().contains(QSize(32, 32)));  // shown when minimised
            ASSERT_GT(frame.width(), frame.height());  // so the square reaches below the frame

            Picture logo = platform::qt::LoadBitmapResource(IDB_LOGO);
            QColor background = window->palette().color(QPalette::Window);
            // The fill has to come before the scaling, because smooth scaling blends neighbouring
            // pixels and the surround's rim would no longer be exact white.
            FillWhiteSurround(logo, {static_cast<std::uint8_t>(background.red()),
                                     static_cast<std::uint8_t>(background.green()),
                                     static_cast<std::uint8_t>(background.blue())});
            int side = frame.width();
            QImage expected = platform::qt::ToImage(logo).scaled(side, side, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation);
            EXPECT_EQ(shown.copy(frame.left(), frame.top(), side, side), expected);
            // The square covers left to left + side - 1, so with left 10 and side 80 column 90 is
            // the first outside. This pixel and the one just below the square must be plain
            // background, which shows that the logo is not drawn larger.
            EXPECT_EQ(shown.pixelColor(frame.left() + side, frame.top() + side / 2), background);
            EXPECT_EQ(shown.pixelColor(frame.left() + side / 2, frame.top() + side), background);
        });
    });
}

}  // namespace
