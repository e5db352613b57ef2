// What the user is told below the open-failure message, per cause, and the line's pace.
#include <gtest/gtest.h>

#include <string>

#include "update/LineFloor.h"
#include "update/OpenFailureTexts.h"
#include "update/TransferTexts.h"

namespace {

// Taking the holders by value lets a row pass a braced list, or {} for a port whose holder nobody
// could see. The system's error text is filled in as well, yet no busy row expects it: that advice
// comes from the kind of failure and the holder.
SerialStatus Busy(std::vector<PortHolder> holders) {
    SerialStatus status = SerialStatus::Failed(SerialFailure::Busy, 11, "Resource temporarily unavailable");
    status.holders = std::move(holders);
    return status;
}

// Owner and mode keep their defaults here. The rows that use this helper directly still expect
// advice by group standing, so that advice must not need a known mode. Of the permission rows, the
// InLogin one is where the system's own text shows, in brackets.
SerialStatus Denied(GroupStanding standing) {
    SerialStatus status = SerialStatus::Failed(SerialFailure::Permission, 13, "Permission denied");
    status.access.group = "dialout";
    status.access.user = "ann";
    status.access.standing = standing;
    return status;
}

// A device as stat shows it: owner, group (gid 0 is root's) and mode.
SerialStatus DeniedDevice(GroupStanding standing, const char* owner, const char* group, bool gidZero, unsigned mode) {
    SerialStatus status = Denied(standing);
    status.access.owner = owner;
    status.access.group = group;
    // The flag travels apart from the name because a group of gid 0 may be called anything: the
    // wheel0 row gets no advice to join, although its mode lets the group read and write.
    status.access.groupPrivileged = gidZero;
    // 0020000 is the file type of a character device, which a real stat mode carries beside the
    // permission bits. It gives the expected texts their leading c: with 0640 the mode reads
    // crw-r-----.
    status.access.mode = 0020000 | mode;
    return status;
}

// Whole texts are compared, so a changed word fails its row. For a user outside the group, the
// advice to join needs a group that may both read and write and is not gid 0. Otherwise the text
// gives owner, group and mode and names who may open the device: with 0640 the group can just
// read, which leaves the owner uucp, and with 0000 nobody is left.
TEST(OpenFailureTexts, EachCauseSaysWhatToDo) {
    const std::string dev = "/dev/ttyUSB0";
    // The path is kept per row because the text must quote the device it was given. One row passes
    // a path with a line break in it, which has to come through unchanged.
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
        {"permission, the group may use it", DeniedDevice(GroupStanding::NotMember, "root", "dialout", false, 0660), dev,
         "You may not open /dev/ttyUSB0: it belongs to the group dialout, and ann is not a member. Add the user "
         "with \"sudo usermod -aG dialout ann\", then log out and in again."},
        // Never advise joining root's group, nor a group that may not use the device.
        {"permission, only root", DeniedDevice(GroupStanding::NotMember, "root", "root", true, 0600), "/dev/pts/3",
         "You may not open /dev/pts/3: it belongs to root and the group root with the mode crw-------, so only "
         "root may open it. An administrator must give ann access to it, for example with a udev rule."},
        {"permission, a group of gid 0 by another name", DeniedDevice(GroupStanding::NotMember, "root", "wheel0", true, 0660),
         dev,
         "You may not open /dev/ttyUSB0: it belongs to root and the group wheel0 with the mode crw-rw----, so only "
         "root and the members of the group wheel0 may open it. An administrator must give ann access to it, for "
         "example with a udev rule."},
        {"permission, the group may only read", DeniedDevice(GroupStanding::NotMember, "uucp", "tty", false, 0640), dev,
         "You may not open /dev/ttyUSB0: it belongs to uucp and the group tty with the mode crw-r-----, so only "
         "uucp may open it. An administrator must give ann access to it, for example with a udev rule."},
        {"permission, a member of a group that may not use it", DeniedDevice(GroupStanding::MemberNotInLogin, "root",
                                                                              "tty", false, 0000), dev,
         "You may not open /dev/ttyUSB0: it belongs to root and the group tty with the mode c---------, so nobody "
         "may open it. An administrator must give ann access to it, for example with a udev rule."},
        {"not a serial device", SerialStatus::Failed(SerialFailure::NotSerial), "/home/ann/notes\n.txt",
         "/home/ann/notes\n.txt is not a serial device. Check the port's line in the port map."},
        {"other", SerialStatus::Failed(SerialFailure::Other, 5, "Input/output error"), dev,
         "The system says: Input/output error."},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
    // tells which one failed.
    for (const Case& c : cases) EXPECT_EQ(OpenFailureCauseText(c.status, c.device), c.text) << c.what;
}

// The terminal has no Refresh Serial Ports button: it lists the ports as the program starts.
TEST(OpenFailureTexts, AMissingPortGetsAdviceThatFitsTheHost) {
    // The third argument says whether the host has the refresh button. The table above leaves it
    // out and expects the button's wording, so the default is covered there.
    EXPECT_EQ(OpenFailureCauseText(SerialStatus::Failed(SerialFailure::Missing), "/dev/ttyUSB0", false),
              "The port is no longer there. Plug the Base in and start the program again.");
}

// A page's least time from the protocol's pauses and, where the line has a speed, its bytes:
// added to the pauses where each write drains, under them where it does not.
TEST(LinePace, APagesLeastTimeForTheWayTheLineIsWritten) {
    // A page is 371 bytes at ten bits each: 3710 / 38400 s is 96.61 ms, and the 80 ms of pauses
    // bring it to 176.61 ms.
    EXPECT_NEAR(PageLeastMs({38400, true}), 176.61, 0.005);
    // The result lies above both the 80 ms of pauses and the 96.61 ms of bytes, but below their
    // sum: the bytes overlap the pauses in part.
    EXPECT_NEAR(PageLeastMs({38400, false}), 130.10, 0.005);
    EXPECT_NEAR(PageLeastMs({}), 80.0, 1e-9);
    // A speed of 0 counts as no speed, so the pauses stand alone even where writes drain.
    EXPECT_NEAR(PageLeastMs({0, true}), 80.0, 1e-9);
    EXPECT_NEAR(PageLeastMs({115200, true}), 80.0 + 371 * 10000.0 / 115200, 0.005);
}

// The time spent on resends is part of the run's whole time, so the pace is found by subtracting
// it first.
TransferReport Pages(int pages, int resent, std::uint32_t resentMs, LineTiming line) {
    TransferReport report;
    report.pagesAccepted = pages;
    report.pagesResent = resent;
    report.resentMs = resentMs;
    report.line = line;
    return report;
}

// The figure means one thing on every line: first sends against the least, resends apart, no
// ratio without a speed, plain ASCII without UTF-8.
TEST(LinePace, TheClosingLineReadsTheSameOnEveryLine) {
    const LineTiming uart{38400, true};
    struct Case {
        TransferReport transfer;
        std::uint32_t ms;
        bool utf8;
        const char* text;
    } const cases[] = {
        {Pages(157, 0, 0, uart), 27800, true, "157 pages in 27.8 s, 177 ms a page (least 177 ms at 38400 baud: 1.00 \u00d7)"},
        {Pages(157, 0, 0, uart), 27800, false, "157 pages in 27.8 s, 177 ms a page (least 177 ms at 38400 baud: 1.00 x)"},
        {Pages(157, 40, 7080, uart), 34880, true,
         "157 pages in 34.9 s, 40 resends in 7.1 s, 177 ms a page first sent (least 177 ms at 38400 baud: 1.00 \u00d7)"},
        {Pages(1, 1, 180, uart), 400, false,
         "1 page in 0.4 s, 1 resend in 0.2 s, 220 ms a page first sent (least 177 ms at 38400 baud: 1.25 x)"},
        {Pages(157, 0, 0, {}), 12600, true, "157 pages in 12.6 s, 80 ms a page (least 80 ms, the pauses alone: this line has no speed)"},
    };
    // In the third row 34880 - 7080 = 27800 ms over 157 pages gives 177 ms, the same pace as the
    // run without resends. In the fourth, 400 - 180 = 220 ms for one page against a least of
    // 176.61 ms gives 1.25.
    for (const Case& c : cases) EXPECT_EQ(LinePaceLine(c.transfer, c.ms, c.utf8), c.text);
}

}  // namespace
