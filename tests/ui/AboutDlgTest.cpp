// The About box: its texts and place, and what its links do.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/Dialog.h"
#include "resources/Resource.h"
#include "resources/Strings.h"
#include "tests/support/FakeDialogHost.h"
#include "tests/ui/FakeDesktop.h"
#include "ui/AboutDlg.h"

using platform::Notification;
using platform::NotifyCode;

namespace {

// Keeps the ids of the controls that the dialog turns into links. In a set neither their order nor
// a repeated call shows.
class LinkRecordingHost : public FakeDialogHost {
public:
    void ShowDlgItemAsLink(int id) override { links.insert(id); }
    std::set<int> links;
};

// Creates the box in a fake host before each test and destroys it afterwards, while about and host
// both still exist. A test therefore starts with the texts and the place already set.
class AboutBox : public ::testing::Test {
protected:
    AboutBox() { host.Create(about); }
    ~AboutBox() override { host.Destroy(); }

    platform::MsgResult Notify(int id, NotifyCode code, int first = 0, int end = -1) {
        // A negative end stands for the length of the control's present text, so the default range
        // of 0 to -1 covers all of it. A negative first is passed on unchanged.
        Notification notification{code, first, end < 0 ? static_cast<int>(host.Text(id).size()) : end};
        return about.DispatchNotify(id, notification).result;
    }

    FakeDesktop desktop;
    CAboutDlg about;
    LinkRecordingHost host;
};

TEST_F(AboutBox, ShowsTheProductTheVersionAndTheContacts) {
    EXPECT_EQ(host.windowTitles.back(), "About Veltaro TQ9.1 Radio in ZQT Indicator Update");
    EXPECT_EQ(host.Text(IDC_ABOUT_TITLE), "Veltaro TQ9.1 Radio in ZQT Indicator Firmware Update");
    EXPECT_EQ(host.Text(IDC_ABOUT_VERSION), "Version 2.1.0.73");
    EXPECT_EQ(host.Text(IDC_ABOUT_RELEASE), "Released November 5, 2020");
    EXPECT_EQ(host.Text(IDC_ABOUT_DESCRIPTION),
              "This utility can only be used to update a Veltaro\n"
              "TQ9.1 Radio Module in a ZQT Tamsel or Orvix Indicator.\n"
              "This update uses a wireless link from a Veltaro Base.");
    // From here on the checks pin which constant each control shows, while the literals above pin
    // the wording itself.
    EXPECT_EQ(host.Text(IDC_ABOUT_LEGAL_1), kLegalNoticeLine1);
    EXPECT_EQ(host.Text(IDC_ABOUT_PHONE), kContactPhone);
    EXPECT_EQ(host.Text(IDC_ABOUT_FAX), kContactFax);
    EXPECT_EQ(host.Text(IDC_ABOUT_HOURS), kContactOfficeHours);
    EXPECT_EQ(host.Text(IDC_ABOUT_ADDRESS), kContactAddress);
    EXPECT_EQ(host.Text(IDC_WEB_LINK), kContactWeb);
    EXPECT_EQ(host.Text(IDC_SALES_EMAIL_LINK), kContactSalesEmail);
    EXPECT_EQ(host.Text(IDC_SUPPORT_EMAIL_LINK), kContactSupportEmail);
    // Equality of the whole sets also proves that no other control became a link.
    EXPECT_EQ(host.links, (std::set<int>{IDC_WEB_LINK, IDC_SALES_EMAIL_LINK, IDC_SUPPORT_EMAIL_LINK}));
}

// The second line of the legal notice is the layout's own text.
TEST_F(AboutBox, TheLegalNoticeHasTwoLines) {
    int lines = 0;
    // The two lines are found by their height in the layout, 76 and 86. The one with id -1 has no
    // id of its own to ask the host for, so its text is compared in the template.
    for (const platform::ControlTemplate& control : about.Layout().controls)
        if (control.y == 76 || control.y == 86) {
            ++lines;
            if (control.id == -1) {
                EXPECT_EQ(control.text, kLegalNoticeLine2);
            }
        }
    EXPECT_EQ(lines, 2);
}

// A 800 x 600 box on a 1024 x 768 screen: centred across, a quarter of the free height above.
TEST_F(AboutBox, IsPlacedByTheQuarterRule) {
    // Across (1024 - 800) / 2 = 112, down (768 - 600) / 4 = 42.
    EXPECT_EQ(host.windowLeft, 112);
    EXPECT_EQ(host.windowTop, 42);
}

// Larger than the screen: placed at its top left corner, never at negative coordinates.
TEST(AboutBoxOnASmallScreen, StartsAtTheScreensTopLeftCorner) {
    FakeDesktop desktop;
    CAboutDlg about;
    FakeDialogHost host;
    // The size must be set before Create(), which places the box.
    host.screenWidth = 640;
    host.screenHeight = 480;
    host.Create(about);
    // The quarter rule alone would give (640 - 800) / 2 = -80 and (480 - 600) / 4 = -30; both
    // become 0.
    EXPECT_EQ(host.windowLeft, 0);
    EXPECT_EQ(host.windowTop, 0);
    host.Destroy();
}

TEST_F(AboutBox, APressOfTheLeftButtonOpensTheLinksTarget) {
    const std::vector<std::pair<int, std::string>> cases = {
        {IDC_SALES_EMAIL_LINK, "mailto:sales@quendrel.com?Subject=Firmware Update Program"},
        {IDC_SUPPORT_EMAIL_LINK, "mailto:support@quendrel.com?Subject=Firmware Update Program"},
        {IDC_WEB_LINK, "http://www.quendrel.com"},
    };
    std::vector<std::vector<std::string>> expected;
    for (const auto& [id, target] : cases) {
        EXPECT_EQ(Notify(id, NotifyCode::LinkLeftButtonDown), 0);
        // The desktop keeps the record of each earlier start, so the expected list grows with the
        // cases: one entry after the first press, three after the last.
        expected.push_back({target});
        auto opened = desktop.WaitForOpened(expected.size());
        // The records are read in the folder's order, which is unspecified, so both lists are
        // sorted before they are compared.
        std::sort(opened.begin(), opened.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(opened, expected) << id;  // each a single argument, its blanks kept
    }
    EXPECT_FALSE(host.ended);
}

TEST_F(AboutBox, MovingOverALinkOrReleasingTheButtonOpensNothing) {
    for (int id : {IDC_WEB_LINK, IDC_SALES_EMAIL_LINK, IDC_SUPPORT_EMAIL_LINK})
        EXPECT_EQ(Notify(id, NotifyCode::LinkOtherEvent), 0);
    // Looks for child processes and not for records, so a start that has not yet written anything
    // would be noticed too.
    EXPECT_TRUE(FakeDesktop::NothingStarted());
    EXPECT_FALSE(host.ended);
}

// The target comes from the characters that the notification names.
TEST_F(AboutBox, AppliesToTheRangeThatTheNotificationNames) {
    // Three presses, one start: "sales" alone contains no address, and the range from 3 to 1 is
    // empty. WaitForOpened returns all the records it finds, so a start by either of them would
    // show up beside the expected one.
    Notify(IDC_SALES_EMAIL_LINK, NotifyCode::LinkLeftButtonDown, 0, 5);  // "sales"
    Notify(IDC_SALES_EMAIL_LINK, NotifyCode::LinkLeftButtonDown, 3, 1);
    Notify(IDC_SALES_EMAIL_LINK, NotifyCode::LinkLeftButtonDown, -4, 1000);  // clipped to the text
    auto opened = desktop.WaitForOpened(1);
    EXPECT_EQ(opened, (std::vector<std::vector<std::string>>{
                          {"mailto:sales@quendrel.com?Subject=Firmware Update Program"}}));
}

TEST_F(AboutBox, ALinkThatTakesTheFocusGivesItBackToOk) {
    for (int id : {IDC_WEB_LINK, IDC_SALES_EMAIL_LINK, IDC_SUPPORT_EMAIL_LINK}) {
        // The fake host's focus is set by hand, as if the link had just been given it; the
        // notification must then move it.
        host.focusedId = id;
        Notify(id, NotifyCode::FocusGained);
        EXPECT_EQ(host.focusedId, IDC_ABOUT_OK) << id;
    }
    EXPECT_TRUE(FakeDesktop::NothingStarted());
}

struct TargetCase {
    std::string text;
    std::string target;
};

TEST(AboutLinkTarget, FollowsWhatTheTextContainsInItsOrder) {
    // The sales address is looked for first, then support, then the web address, wherever they
    // stand: "support@... sales@..." gives sales, though support comes first in the text. A text
    // with none of them, such as the bare domain, gives an empty target.
    const std::vector<TargetCase> cases = {
        {"sales@quendrel.com", "mailto:sales@quendrel.com?Subject=Firmware Update Program"},
        {"support@quendrel.com", "mailto:support@quendrel.com?Subject=Firmware Update Program"},
        {"www.quendrel.com", "http://www.quendrel.com"},
        {"Mail sales@quendrel.com now", "mailto:sales@quendrel.com?Subject=Firmware Update Program"},
        {"www.quendrel.com support@quendrel.com",
         "mailto:support@quendrel.com?Subject=Firmware Update Program"},
        {"support@quendrel.com sales@quendrel.com",
         "mailto:sales@quendrel.com?Subject=Firmware Update Program"},
        {"quendrel.com", ""},
        {"SALES@QUENDRELSYSTEMS.COM", ""},
        {"", ""},
    };
    for (const TargetCase& c : cases) EXPECT_EQ(AboutLinkTarget(c.text), c.target) << c.text;
}

}  // namespace
