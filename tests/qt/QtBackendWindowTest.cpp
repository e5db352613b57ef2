// The Qt backend's painting, looks of static texts, window operations and lifetime.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTextDocument>
#include <QWindow>

#include "platform/qt/QtDialogBackend.h"
#include "platform/qt/QtDialogWindow.h"
#include "tests/qt/ProbeDialog.h"
#include "tests/support/qt/QtDialogDriver.h"

using platform::kIdCancel;
using platform::qt::QtDialogWindow;

namespace {

// Starts at -1 so that a grab without any text differs from one whose text ends in column 0. The
// last check of the repaint test, right >= 0, relies on that.
struct Ink {
    int reddish = 0;  // pixels of the dark red text colour
    int right = -1;   // rightmost column that holds any text
};

// Looks at a grab of the label: how much of it is dark red and how far the text reaches.
Ink InkOf(const QImage& image, QColor background) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor pixel = image.pixelColor(x, y);
            // The match is exact, so the blended edge pixels of smoothed letters count as text and
            // move right. They need not count as reddish: dark red (192, 0, 0) half mixed into a
            // grey of 240 gives about (216, 120, 120), which fails the green and blue limits.
            if (pixel == background) continue;
            ink.right = std::max(ink.right, x);
            if (pixel.red() > 120 && pixel.green() < 60 && pixel.blue() < 60) ++ink.reddish;
        }
    }
    return ink;
}

// What a tooltip shows, read the way Qt decides between plain and rich text.
QString ShownText(const QString& tip) {
    // Qt shows a tip as HTML only if this guess says so; otherwise the characters appear as they
    // are. Reading both branches the same way lets the caller compare what the user sees,
    // whichever form the backend stored.
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

TEST(QtBackendWindow, StaticTextsAskForTheirLookAtEachRepaintAndPaintIt) {
    ProbeDialog dialog;
    QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        probe.OnWindowThread([&dialog] {
            QWidget* label = QtDialogProbe::Widget(kLabel);
            QColor background = QtDialogProbe::TopWindow()->palette().color(QPalette::Window);
            // The look is changed only in the dialog and the label is not told. The second grab
            // can therefore lose the colour and weight only if the label asks again when it
            // paints.
            dialog.labelLook = {true, true, {192, 0, 0}};
            // grab() paints the label before it returns, so a rise over this count belongs to that
            // one repaint.
            int queries = dialog.lookQueries;
            QImage bold = label->grab().toImage();
            EXPECT_GT(dialog.lookQueries, queries);
            // A default look gives the plain face for the same text on the same label, which makes
            // the two widths comparable.
            dialog.labelLook = {};
            QImage normal = label->grab().toImage();
            Ink boldInk = InkOf(bold, background);
            Ink normalInk = InkOf(normal, background);
            EXPECT_GT(boldInk.reddish, 20);
            EXPECT_EQ(normalInk.reddish, 0);
            EXPECT_GT(boldInk.right, normalInk.right);  // the bold face is wider
            EXPECT_GE(normalInk.right, 0);
            EXPECT_EQ(bold.pixelColor(bold.width() - 1, bold.height() - 1), background);  // background untouched
        });
    });
}

TEST(QtBackendWindow, TheBoldFaceIsNinePointsAtTheScreensDotsPerInch) {
    ProbeDialog dialog;
    QtDialogDriver::Run(dialog, [](QtDialogProbe& probe) {
        probe.OnWindowThread([] {
            QtDialogWindow* window = QtDialogProbe::TopWindow();
            // Nine points are 90 tenths, and an inch has 720 tenths of a point. At 96 dots per
            // inch that is 90 * 96 / 720 = 12 pixels; at 100 it is 12.5, which lround takes to 13.
            // Dividing by 720.0 keeps the fraction until then.
            EXPECT_EQ(window->LookFont().pixelSize(), std::lround(90 * window->logicalDpiY() / 720.0));
            EXPECT_TRUE(window->LookFont().bold());
        });
    });
}

TEST(QtBackendWindow, RedrawNowPaintsAtOnceAndOnePassHandlesWhatIsPending) {
    ProbeDialog dialog;
    QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        probe.WhileOpen(dialog, [&dialog] {
            int paints = dialog.paints;
            int queries = dialog.lookQueries;
            dialog.Host()->RedrawNow();
            // Read straight after the call, with no wait between: a repaint that was merely
            // scheduled would leave the count unchanged here. Exactly one more also rules out a
            // double paint.
            EXPECT_EQ(dialog.paints, paints + 1);
            EXPECT_GT(dialog.lookQueries, queries);  // the controls repaint with the window

            dialog.PostMessage(kSecondMessage);
            // The base is taken again because RedrawNow has already added a paint. The single call
            // below must then account for both the new paint and the posted message.
            paints = dialog.paints;
            dialog.Host()->PostPaintAndHandleOneMessage();
            EXPECT_EQ(dialog.paints, paints + 1);
            EXPECT_EQ(dialog.events.back(), "second");
        });
    });
}

TEST(QtBackendWindow, ControlTextsStatesAndFocusByIdBeforeAndAfterTheWindowShows) {
    ProbeDialog dialog;
    dialog.onInit = [](ProbeDialog& d) {
        d.SetDlgItemText(kPlainLabel, "A & B");
        d.ShowDlgItem(kButtonB, false);  // hidden before the window first shows, and it stays so
    };
    QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        EXPECT_EQ(probe.Text(kPlainLabel), "A & B");
        EXPECT_EQ(probe.Text(kGroup), "Group: ");
        EXPECT_FALSE(probe.Visible(kButtonB));
        EXPECT_TRUE(probe.Visible(kButtonA));
        // No focus has been set by the test, so this is the control that the window itself chose
        // when it opened.
        EXPECT_TRUE(probe.OnWindowThread([] { return QtDialogProbe::Widget(kIdCancel)->hasFocus(); }));
        probe.WhileOpen(dialog, [&dialog] {
            platform::DialogHost& host = *dialog.Host();
            host.SetDlgItemText(kButtonA, "Begin");
            EXPECT_EQ(host.GetDlgItemText(kButtonA), "Begin");
            host.SetWindowText("Title [*] kept");
            // Qt treats [*] in a widget's title as the place of its "modified" mark and removes it
            // from what is displayed. The title is read from the native window handle, after that
            // substitution, because windowTitle() would give back the raw text and hide a loss.
            EXPECT_EQ(QtDialogProbe::TopWindow()->windowHandle()->title().toStdString(), "Title [*] kept");
            host.EnableDlgItem(kRadio1, false);
            EXPECT_FALSE(host.IsDlgItemEnabled(kRadio1));
            // A device's strings in a tooltip read as they were written, never as HTML.
            for (const char* tip : {"/dev/ttyUSB0", "USB Serial<br><br>/dev/ttyUSB0 (Veltaro Base, 0403:6015)<!--",
                                    "<b>bold</b> &amp; <i>x", "two\nlines  kept"}) {
                // The samples cover both of Qt's readings: a bare path, markup with an unfinished
                // comment, an entity that must not be decoded, and a line break with a double
                // space that HTML would normally collapse.
                host.SetDlgItemToolTip(kRadio2, tip);
                EXPECT_EQ(ShownText(QtDialogProbe::Widget(kRadio2)->toolTip()).toStdString(), tip);
            }
            host.FocusDlgItem(kButtonA);
            // focusWidget() names the child chosen for focus even while the window is not the
            // active one, so the check does not depend on the window manager.
            EXPECT_EQ(QtDialogProbe::TopWindow()->focusWidget(), QtDialogProbe::Widget(kButtonA));
            EXPECT_FALSE(host.AppendSystemMenuEntry(0x10, "About"));
            // An unknown id yields an empty text instead of a failure.
            EXPECT_EQ(host.GetDlgItemText(4242), "");
        });
        EXPECT_EQ(probe.Text(kButtonA), "Begin");
    });
}

TEST(QtBackendWindow, ScreenWindowPlaceAndWaitCursor) {
    ProbeDialog dialog;
    QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        probe.WhileOpen(dialog, [&dialog] {
            platform::DialogHost& host = *dialog.Host();
            int width = 0, height = 0, left = 0, top = 0, windowWidth = 0, windowHeight = 0;
            host.GetScreenSize(width, height);
            EXPECT_EQ(QSize(width, height), QGuiApplication::primaryScreen()->geometry().size());
            host.MoveWindow(40, 30);
            host.GetWindowRect(left, top, windowWidth, windowHeight);
            EXPECT_EQ(QPoint(left, top), QPoint(40, 30));
            // The rectangle may include the frame, while QWidget::width() leaves it out, so only a
            // lower bound holds on every window manager.
            EXPECT_GE(windowWidth, QtDialogProbe::TopWindow()->width());

            host.BeginWaitCursor();
            host.BeginWaitCursor();
            // Begin and end calls nest: after two begins, one end must leave the wait cursor on,
            // and the second end must remove it.
            host.EndWaitCursor();
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            host.EndWaitCursor();
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            host.BeginWaitCursor();  // left on: the window takes it away when it ends
        });
    });
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtBackendWindow, EndingDuringInitialisationNeverShowsTheWindow) {
    ProbeDialog dialog;
    dialog.onInit = [](ProbeDialog& d) { d.EndDialog(5); };
    platform::qt::QtDialogBackend backend;
    // The backend is installed by hand and the former one is put back before the checks. The local
    // backend dies with this test, so the global setting must not go on pointing to it.
    platform::DialogBackend* previous = &platform::CurrentDialogBackend();
    platform::SetDialogBackend(&backend);
    int result = dialog.DoModal();
    platform::SetDialogBackend(previous);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(dialog.events, (std::vector<std::string>{"init", "destroy"}));
    EXPECT_EQ(dialog.Host(), nullptr);
    EXPECT_TRUE(platform::qt::QtDialogBackend::OpenWindows().empty());
}

TEST(QtBackendWindow, ADialogOpenedFromAHandlerIsOwnedByTheOuterWindow) {
    ProbeDialog outer;
    ProbeDialog inner;
    // DoModal runs inside the outer dialog's handler and blocks it. Its result is part of the
    // argument, so the "returned" entry is added after the events of the inner dialog's own run.
    outer.onButtonA = [&inner](ProbeDialog&) { inner.events.push_back("returned " + std::to_string(inner.DoModal())); };
    QtDialogDriver::Run(outer, [&outer, &inner](QtDialogProbe& probe) {
        // Fetched before the click, since TopWindow() gives the inner window once that one is
        // open.
        QtDialogWindow* outerWindow = probe.OnWindowThread([] { return QtDialogProbe::TopWindow(); });
        EXPECT_TRUE(probe.Click(kButtonA));
        ASSERT_TRUE(probe.WaitUntil([] {
            // Visibility alone would already be true of the outer window; the count of two shows
            // that the inner one is now on top.
            return QtDialogProbe::TopWindow()->isVisible() && platform::qt::QtDialogBackend::OpenWindows().size() == 2;
        }));
        EXPECT_TRUE(probe.OnWindowThread([outerWindow] {
            return QtDialogProbe::TopWindow()->parentWidget() == outerWindow && QtDialogProbe::TopWindow()->isModal();
        }));
        probe.PressEscape();  // ends the inner one
        // Waiting for the outer handler's end, and not just for the inner window to go, makes sure
        // that the nested result has been recorded before it is read below.
        ASSERT_TRUE(probe.WaitUntil([&outer] { return outer.events.back() == "A ends"; }));
        EXPECT_EQ(probe.OpenWindowCount(), 1);
        EXPECT_EQ(probe.OnWindowThread([&inner] { return inner.events.back(); }), "returned 2");
    });
}

}  // namespace
