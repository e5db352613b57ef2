// What the user is told below the open-failure message, per cause, and the line's pace.
#include <gtest/gtest.h>

#include <string>

#include "update/LineFloor.h"
#include "update/OpenFailureTexts.h"
#include "update/TransferTexts.h"

namespace {

SerialStatus Busy(std::vector<PortHolder> holders) {
    SerialStatus status = SerialStatus::Failed(SerialFailure::Busy, 11, "Resource temporarily unavailable");
    status.holders = std::move(holders);
    return status;
}

SerialStatus Denied(GroupStanding standing) {
    SerialStatus status = SerialStatus::Failed(SerialFailure::Permission, 13, "Permission denied");
    status.access = {"dialout", "ann", standing};
    return status;
}

TEST(OpenFailureTexts, EachCauseSaysWhatToDo) {
    const std::string dev = "/dev/ttyUSB0";
    struct Case {
        const char* what;
        SerialStatus status;
        std::string device;
        std::string text;
    } const cases[] = {
        {"missing", SerialStatus::Failed(SerialFailure::Missing), dev,
         "The port is no longer there. Plug the Base in and press \"Refresh Serial Ports\"."},
        {"busy, nobody seen", Busy({}), dev, "Another program has the port open. Close it and try again."},
        {"busy, a program", Busy({{"minicom", 4242}}), dev,
         "minicom (process 4242) has the port open. Close that program and try again."},
        {"busy, ModemManager", Busy({{"ModemManager", 812}}), dev,
         "ModemManager (process 812) has the port: it probes new serial devices. Keep it away with a udev rule "
         "that sets ID_MM_DEVICE_IGNORE=1 for the adapter, or stop it with \"sudo systemctl stop ModemManager\"."},
        {"busy, brltty", Busy({{"brltty", 77}}), dev,
         "brltty (process 77), the braille display service, has taken the adapter. Disable brltty's udev rule "
         "for the adapter (or remove brltty), then plug the adapter in again."},
        // Names as the system gives them: each place that shows or keeps the text escapes it.
        {"busy, a name that steers a terminal", Busy({{"x\x1b[2J", 5}}), dev,
         "x\x1b[2J (process 5) has the port open. Close that program and try again."},
        {"permission, no member", Denied(GroupStanding::NotMember), dev,
         "You may not open /dev/ttyUSB0: it belongs to the group dialout, and ann is not a member. Add the user "
         "with \"sudo usermod -aG dialout ann\", then log out and in again."},
        {"permission, member but not in this login", Denied(GroupStanding::MemberNotInLogin), dev,
         "You may not open /dev/ttyUSB0: ann is a member of its group dialout, but not in this login yet. Log out "
         "and in again."},
        {"permission, in the group all the same", Denied(GroupStanding::InLogin), dev,
         "You may not open /dev/ttyUSB0 (Permission denied)."},
        {"not a serial device", SerialStatus::Failed(SerialFailure::NotSerial), "/home/ann/notes\n.txt",
         "/home/ann/notes\n.txt is not a serial device. Check the port's line in the port map."},
        {"other", SerialStatus::Failed(SerialFailure::Other, 5, "Input/output error"), dev,
         "The system says: Input/output error."},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenFailureCauseText(c.status, c.device), c.text) << c.what;
}

TEST(LinePace, PagesTimeMsAPageAndTheRatioToTheFloor) {
    EXPECT_NEAR(PageFloorMs(), 130.10, 0.005);
    EXPECT_EQ(LinePaceLine(157, 20700, PageFloorMs()), "157 pages in 20.7 s, 132 ms a page (1.01 \u00d7 the line's floor)");
    EXPECT_EQ(LinePaceLine(1, 200, 100.0), "1 pages in 0.2 s, 200 ms a page (2.00 \u00d7 the line's floor)");
}

}  // namespace
