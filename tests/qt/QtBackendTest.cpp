// The Qt backend with a small dialog of its own: layout, events into the message map, the
// window operations that the dialogs use.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <atomic>
#include <cmath>

#include "platform/TerminalRun.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtInterrupts.h"
#include "tests/qt/ProbeDialog.h"
#include "tests/support/qt/QtDialogDriver.h"

using namespace std::chrono_literals;
using platform::kIdCancel;
using platform::qt::QtDialogWindow;

namespace {

// The handlers append to events on the window's thread, so the copy is taken there and the test
// compares a list that no longer changes.
std::vector<std::string> EventsOf(QtDialogProbe& probe, ProbeDialog& dialog) {
    return probe.OnWindowThread([&dialog] { return dialog.events; });
}

bool Contains(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

// Dialog units to pixels: x by a quarter, y by an eighth of the base unit, rounded.
int ToPixels(int du, int base, int parts) { return static_cast<int>(std::lround(du * base / double(parts))); }

// The expected geometry is worked out from the screen's dpi instead of fixed pixels, so the test
// holds on displays of different density. The widgets are read on the window's thread, the only
// one on which Qt allows it.
TEST(QtBackend, PlacesTheWindowAndItsControlsByWindowsDialogUnits) {
    ProbeDialog dialog;
    QtDialogDriver::Run(dialog, [](QtDialogProbe& probe) {
        probe.OnWindowThread([] {
            QtDialogWindow* window = QtDialogProbe::TopWindow();
            // Windows' units for the layout's 8 pt; the face that stands in fits them.
            const int pixels = static_cast<int>(std::lround(8 * window->logicalDpiY() / 72.0));
            // The units are 6 x 13 at 11 pixels and are scaled from there. At 96 dpi, 8 pt is
            // 10.67, so 11 pixels and 6 x 13; at 144 dpi it is 16 pixels, and 8.73 and 18.9 round
            // to 9 x 19.
            const int baseX = static_cast<int>(std::lround(pixels * 6 / 11.0));
            const int baseY = static_cast<int>(std::lround(pixels * 13 / 11.0));
            EXPECT_LE(window->font().pixelSize(), pixels);
            QFontMetrics metrics(window->font());
            // Average width of the 52 letters, rounded: dividing by 26 gives twice the average,
            // and adding 1 before halving rounds it. An advance of 338 gives 13, then 14 / 2 = 7.
            EXPECT_LE((metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2,
                      baseX);
            EXPECT_LE(metrics.height(), baseY);
            // With units of 6 x 13 this is 260 * 6 / 4 = 390 by 170 * 13 / 8 = 276.25, so 276
            // pixels.
            EXPECT_EQ(window->size(), QSize(ToPixels(260, baseX, 4), ToPixels(170, baseY, 8)));
            // Equal limits mean that the user cannot resize the window.
            EXPECT_EQ(window->minimumSize(), window->maximumSize());
            EXPECT_EQ(QtDialogProbe::Widget(kIdCancel)->geometry(),
                      QRect(ToPixels(200, baseX, 4), ToPixels(150, baseY, 8), ToPixels(50, baseX, 4),
                            ToPixels(14, baseY, 8)));
            // With 6 x 13 the third radio button lies at 30, 122 (from 121.875) and measures 90 x
            // 16.
            EXPECT_EQ(
                QtDialogProbe::Widget(kRadio3)->geometry(),
                QRect(ToPixels(20, baseX, 4), ToPixels(75, baseY, 8), ToPixels(60, baseX, 4), ToPixels(10, baseY, 8)));
            EXPECT_EQ(QtDialogProbe::Widget(kLabel)->objectName(), "ctl1003");
            Qt::WindowFlags flags = window->windowFlags();
            EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
            EXPECT_EQ(window->windowTitle(), "Probe");
        });
    });
}

TEST(QtBackend, ButtonsSendTheirCommandsOnlyWhileEnabled) {
    ProbeDialog dialog;
    QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        EXPECT_TRUE(probe.Click(kButtonB));
        probe.WhileOpen(dialog, [&dialog] { dialog.EnableDlgItem(kButtonB, false); });
        EXPECT_FALSE(probe.Click(kButtonB));
        probe.WhileOpen(dialog, [&dialog] { dialog.ShowDlgItem(kButtonA, false); });
        EXPECT_FALSE(probe.Click(kButtonA));
        // Lets a command that was queued by mistake arrive before the list is compared; without it
        // the test could pass too early.
        probe.Flush();
        // The whole list is compared, so a command from the hidden button A would fail it as well
        // as a second "B".
        EXPECT_EQ(EventsOf(probe, dialog), (std::vector<std::string>{"init", "B"}));
    });
}

TEST(QtBackend, RadioButtonsFormOneExclusiveGroupThatTheProgramMayClear) {
    ProbeDialog dialog;
    QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        probe.WhileOpen(dialog, [&dialog] { dialog.CheckRadioButton(kRadio1, kRadio3, kRadio1); });
        EXPECT_TRUE(probe.Click(kRadio2));
        probe.Flush();
        EXPECT_FALSE(probe.Checked(kRadio1));
        EXPECT_TRUE(probe.Checked(kRadio2));
        EXPECT_TRUE(Contains(EventsOf(probe, dialog), "radio 2"));
        probe.WhileOpen(dialog, [&dialog] {
            EXPECT_EQ(dialog.GetCheckedRadioButton(kRadio1, kRadio3), kRadio2);
            // 0 is no button of the range and clears the group. An exclusive group in Qt refuses
            // to uncheck its checked button by itself, so the empty state needs a check of its
            // own.
            dialog.CheckRadioButton(kRadio1, kRadio3, 0);
            EXPECT_EQ(dialog.GetCheckedRadioButton(kRadio1, kRadio3), 0);
        });
        EXPECT_FALSE(probe.Checked(kRadio2));
    });
}

// The second "B" comes from Enter, as button B still has the focus. The click on the radio button
// then moves the focus to a control that is no push button, so the next Enter becomes command 1,
// which the probe only records.
TEST(QtBackend, EnterPressesTheFocusedPushButtonElseSendsCommandOne) {
    ProbeDialog dialog;
    QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        EXPECT_TRUE(probe.Click(kButtonB));  // takes the focus as a mouse click does
        probe.Flush();
        probe.PressEnter();
        probe.Flush();
        EXPECT_TRUE(probe.Click(kRadio2));
        probe.Flush();
        probe.PressEnter();
        probe.Flush();
        EXPECT_EQ(EventsOf(probe, dialog), (std::vector<std::string>{"init", "B", "B", "radio 2", "command 1"}));
        EXPECT_EQ(probe.OpenWindowCount(), 1);
    });
}

TEST(QtBackend, EscapeIsCommandTwoOnlyWhileControlTwoIsEnabled) {
    ProbeDialog dialog;
    int result = QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        probe.WhileOpen(dialog, [&dialog] { dialog.EnableDlgItem(kIdCancel, false); });
        probe.PressEscape();
        // The absence of an event proves something only after the queued input has been handled.
        probe.Flush();
        EXPECT_FALSE(Contains(EventsOf(probe, dialog), "command 2"));
        probe.WhileOpen(dialog, [&dialog] { dialog.EnableDlgItem(kIdCancel, true); });
        probe.PressEscape();
        // Here Done calls EndDialog, so the test waits for the window to go instead of looking for
        // the event in an open one.
        EXPECT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow() == nullptr; }));
    });
    // Run hands back the value that Done gave to EndDialog.
    EXPECT_EQ(result, kIdCancel);
    EXPECT_EQ(dialog.events.back(), "destroy");
}

TEST(QtBackend, TheCloseBoxIsCommandTwoOnlyWhileTheCloseCommandIsEnabled) {
    ProbeDialog dialog;
    // Keeps Done from ending the dialog, so that the window can still be examined after command 2.
    dialog.doneEnds = false;
    QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        probe.WhileOpen(dialog, [&dialog] { dialog.EnableSystemMenuCommands(false); });
        probe.PressCloseBox();
        probe.Flush();
        EXPECT_FALSE(Contains(EventsOf(probe, dialog), "command 2"));
        probe.WhileOpen(dialog, [&dialog] { dialog.EnableSystemMenuCommands(true); });
        probe.PressCloseBox();
        probe.Flush();
        EXPECT_TRUE(Contains(EventsOf(probe, dialog), "command 2"));
        // Only EndDialog ends the window: a handler that does not leaves it open.
        EXPECT_EQ(probe.OpenWindowCount(), 1);
        // Qt hides a widget whose close event is accepted, so a window that is still counted must
        // also be shown to be visible.
        EXPECT_TRUE(probe.OnWindowThread([] { return QtDialogProbe::TopWindow()->isVisible(); }));
    });
}

TEST(QtBackend, PostedMessagesRunInOrderAfterTheHandlerThatPostedThem) {
    ProbeDialog dialog;
    dialog.onButtonA = [](ProbeDialog& d) {
        d.PostMessage(kFirstMessage, 7, -3);
        d.PostMessage(kSecondMessage);
    };
    // Marks the end of the first handler: "second" must come after it, which shows that the
    // messages do not nest.
    dialog.onFirstMessage = [](ProbeDialog& d) { d.events.push_back("first ends"); };
    QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        EXPECT_TRUE(probe.Click(kButtonA));
        // Six is the full count: init, the two marks of A, the two entries of the first message,
        // and "second".
        ASSERT_TRUE(probe.WaitUntil([&dialog] { return dialog.events.size() >= 6; }));
        EXPECT_EQ(EventsOf(probe, dialog),
                  (std::vector<std::string>{"init", "A begins", "A ends", "first 7 -3", "first ends", "second"}));
    });
}

TEST(QtBackend, TimerTicksArriveWithTheirIdUntilTheTimerIsKilled) {
    ProbeDialog dialog;
    dialog.onInit = [](ProbeDialog& d) { EXPECT_EQ(d.Host()->SetTimer(7, 10), 7u); };
    QtDialogDriver::Run(dialog, [&dialog](QtDialogProbe& probe) {
        ASSERT_TRUE(probe.WaitUntil([&dialog] { return dialog.ticks.size() >= 3; }));
        // Killing timer 7, starting timer 8 and taking the count happen in one call on the
        // window's thread, so no tick can be handled between them and the count is an exact
        // border.
        std::size_t ticksOfSeven = probe.OnWindowThread([&dialog] {
            dialog.Host()->KillTimer(7);
            dialog.Host()->SetTimer(8, 5);
            return dialog.ticks.size();
        });
        // While timer 8 ticks five times, timer 7 stays silent.
        ASSERT_TRUE(probe.WaitUntil([&dialog, ticksOfSeven] { return dialog.ticks.size() >= ticksOfSeven + 5; }));
        // If 3 ticks were counted at the border, the first 3 must be 7 and all later ones 8. A
        // tick of timer 7 delivered after KillTimer would land in the second part and fail.
        probe.OnWindowThread([&dialog, ticksOfSeven] {
            EXPECT_TRUE(std::all_of(dialog.ticks.begin(), dialog.ticks.begin() + long(ticksOfSeven),
                                    [](unsigned id) { return id == 7; }));
            EXPECT_TRUE(std::all_of(dialog.ticks.begin() + long(ticksOfSeven), dialog.ticks.end(),
                                    [](unsigned id) { return id == 8; }));
        });
    });
}

TEST(QtBackend, MessageBoxesShowCaptionTextAndIconAndWaitForOk) {
    struct Case {
        platform::MessageIcon icon;
        std::string text;
    };
    // The first text would change if it were taken as rich text: the tags would vanish and the
    // line break and double spaces would collapse.
    const std::vector<Case> cases = {
        {platform::MessageIcon::Warning, "Cannot open <b>COM3</b> & more\n  second line  "},
        {platform::MessageIcon::Information, "Done."},
        {platform::MessageIcon::None, "No icon"},
    };
    for (const Case& shown : cases) {
        ProbeDialog dialog;
        // MessageBox holds the handler until it is answered, so "A ends" is recorded only after
        // the box has closed.
        dialog.onButtonA = [&shown](ProbeDialog& d) { d.MessageBox(shown.text, "The caption", shown.icon); };
        QtDialogDriver::Run(dialog, [&dialog, &shown](QtDialogProbe& probe) {
            EXPECT_TRUE(probe.Click(kButtonA));
            EXPECT_TRUE(probe.WaitUntil([] {  // modal, owned by the window, plain text
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box != nullptr && box->parentWidget() == QtDialogProbe::TopWindow() &&
                       box->textFormat() == Qt::PlainText;
            }));
            std::optional<SeenMessageBox> box = probe.AnswerMessageBox();
            ASSERT_TRUE(box.has_value());
            EXPECT_EQ(box->caption, "The caption");
            EXPECT_EQ(box->text, shown.text);
            EXPECT_EQ(box->icon, shown.icon);
            // Shows that answering the box lets the waiting handler go on to its end.
            ASSERT_TRUE(probe.WaitUntil([&dialog] { return dialog.events.back() == "A ends"; }));
        });
    }
}

// A run that is over and recorded, with only the box that tells its end left up.
class EndingRun : public platform::TerminalRun {
public:
    bool Start(platform::TerminalConsole&) override { return true; }
    void OnEnter(platform::TerminalConsole&) override {}
    void OnInterrupt(platform::TerminalConsole&) override { ++interrupts; }
    // The run has two states, switched by finished: first only the box is left, then the run is
    // finished. The members are atomic because the window's thread and the test may both touch
    // them.
    bool OnlyEndMessageLeft() const override { return !finished; }
    bool Finished() const override { return finished; }
    void Finish(platform::TerminalConsole&) override { ++finishes; }
    std::atomic<bool> finished{false};
    std::atomic<int> interrupts{0};
    std::atomic<int> finishes{0};
};

// An interrupt closes that box as OK would, and the window ends once its handler has returned.
TEST(QtBackend, AnInterruptClosesTheEndBoxOfARunThatIsOverAndEndsTheWindow) {
    // The pipe plays the part of a signal: the window watches the read end, and a byte written to
    // the other end is the interrupt.
    int interrupt[2];
    ASSERT_EQ(pipe2(interrupt, O_NONBLOCK), 0);
    EndingRun run;
    platform::SetTerminalRun(&run);
    ProbeDialog dialog;
    dialog.onButtonA = [&run](ProbeDialog& d) {
        d.MessageBox("The end.", "End", platform::MessageIcon::Information);
        // Set only after MessageBox has returned, so the run does not count as finished while its
        // box is still up.
        run.finished = true;
    };
    QtDialogDriver::Run(dialog, [&](QtDialogProbe& probe) {
        probe.OnWindowThread([&] {
            platform::qt::WatchInterrupts(interrupt[0], *QtDialogProbe::TopWindow());
            return 0;
        });
        EXPECT_TRUE(probe.Click(kButtonA));
        // The byte must not be sent before the box is up, or the interrupt would meet a window
        // with no box to close.
        ASSERT_TRUE(probe.WaitUntil([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }));
        ASSERT_EQ(write(interrupt[1], "x", 1), 1);
        // Nobody answers the box here, so the window can go only if the interrupt closed the box
        // and the handler returned.
        EXPECT_TRUE(probe.WaitUntil([] { return QtDialogProbe::TopWindow() == nullptr; }));
    });
    // The registered pointer refers to a local variable, so it is cleared before run goes out of
    // scope. A failed ASSERT in the script leaves only the lambda and does not skip this line.
    platform::SetTerminalRun(nullptr);
    // Exactly one each: a single byte must not be reported twice, nor the run finished twice.
    EXPECT_EQ(run.interrupts, 1);
    EXPECT_EQ(run.finishes, 1);
    close(interrupt[0]);
    close(interrupt[1]);
}

}  // namespace
