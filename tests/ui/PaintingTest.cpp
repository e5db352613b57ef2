// The update window's painting and the look of its lines, through a paint context in memory.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "platform/Paint.h"
#include "resources/Resource.h"
#include "tests/support/FakeDialogHost.h"
#include "tests/support/ScopedPortMap.h"
#include "tests/support/TestFolder.h"
#include "ui/ZELT_UpdateDlg.h"
#include "tests/support/TestProgram.h"

using platform::Color;
using platform::ControlLook;
using platform::Picture;
using platform::Rect;

namespace {

// Drives the update window's paint and colour handlers without a screen. A fake paint context
// answers the window's questions from fields the tests set and records what the window asks it to
// do, so a test opens the window, dispatches a paint and reads the records. The records add up
// over several paints until a test clears them. The look tests use neither host nor paint context:
// they hand a ControlLook to the window and compare what comes back.
constexpr Color kWhite{255, 255, 255};
constexpr Color kNavy{24, 40, 88};
constexpr Color kButtonFace{212, 208, 200};

// A 6 x 6 logo: a navy ring around white, on a white surround.
Picture SmallLogo() {
    Picture logo(6, 6, kWhite);
    // Rows and columns 1 and 4 form the ring. Row and column 0 and 5 stay white outside it, and
    // the four pixels from (2, 2) to (3, 3) stay white inside.
    for (int i = 1; i <= 4; ++i) logo.At(i, 1) = logo.At(i, 4) = logo.At(1, i) = logo.At(4, i) = kNavy;
    return logo;
}

class FakePaintContext : public platform::PaintContext {
public:
    bool IsMinimized() const override { return minimized; }
    Color ButtonFaceColor() const override { return kButtonFace; }
    Picture LoadPicture(int resourceId) override {
        loaded.push_back(resourceId);
        // An empty picture stands for a failed load. The request is recorded first, so a failed
        // attempt counts in `loaded` too.
        return logoMissing ? Picture() : SmallLogo();
    }
    Rect DlgItemClientRect(int id) const override { return id == IDC_LOGO_FRAME ? frame : Rect{}; }
    void HideDlgItem(int id) override { hidden.insert(id); }
    void DrawStretched(const Picture& picture, const Rect& target) override { drawn.push_back({picture, target}); }
    platform::Size ClientSize() const override { return client; }
    platform::Size IconSize() const override { return {32, 32}; }
    void DrawMinimizedIcon(int left, int top) override { icons.push_back({left, top}); }

    bool minimized = false;
    bool logoMissing = false;
    // Right and bottom lie just outside: 81 - 42 = 39 wide, 182 - 150 = 32 high. Width and height
    // differ so that a square taken from the wrong side shows.
    Rect frame{42, 150, 81, 182};  // 39 x 32 pixels
    platform::Size client{300, 200};

    std::vector<int> loaded;
    std::set<int> hidden;
    struct Drawing {
        Picture picture;
        Rect target;
    };
    std::vector<Drawing> drawn;
    std::vector<std::pair<int, int>> icons;
};

class Painting : public ::testing::Test {
protected:
    Painting() : dialog(session) {}
    void Paint() { dialog.DispatchPaint(paint); }
    // Initialised, the window has its logo ready.
    void Open() {
        session.SetFolders(folder.Path(), folder.Path());
        host.Create(dialog);
    }

    // The order of the members matters: the port map is built from the folder's path and the
    // dialog from the session, so each must stand after what it needs.
    TestFolder folder;
    ScopedPortMap portMap{folder.Path(), ""};
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog;
    FakeDialogHost host;
    FakePaintContext paint;
};

TEST_F(Painting, TheLogoIsASquareAsWideAsItsFrameAtTheFramesCorner) {
    Open();
    Paint();
    ASSERT_EQ(paint.drawn.size(), 1u);
    // The side is the frame's width, 39, so the bottom is 150 + 39 = 189 and passes the frame's
    // own bottom of 182.
    EXPECT_EQ(paint.drawn[0].target, (Rect{42, 150, 81, 189}));
    EXPECT_EQ(paint.hidden, std::set<int>{IDC_LOGO_FRAME});
    EXPECT_EQ(paint.loaded, std::vector<int>{IDB_LOGO});
}

TEST_F(Painting, TheSurroundTakesTheButtonFaceWhileTheWhiteInsideTheBorderStays) {
    Open();
    Paint();
    ASSERT_EQ(paint.drawn.size(), 1u);
    const Picture& drawn = paint.drawn[0].picture;
    // The four corners and two points in the middle of an edge, all outside the ring.
    for (auto [x, y] : {std::pair{0, 0}, {5, 0}, {0, 5}, {5, 5}, {3, 0}, {0, 3}})
        EXPECT_EQ(drawn.At(x, y), kButtonFace) << x << "," << y;
    // The same white as the surround, but shut in by the ring: replacing white everywhere would
    // fail here.
    EXPECT_EQ(drawn.At(2, 2), kWhite);
    EXPECT_EQ(drawn.At(3, 3), kWhite);
    EXPECT_EQ(drawn.At(1, 1), kNavy);
}

// Nothing of the logo is kept: every paint loads and fills it again.
TEST_F(Painting, EveryPaintLoadsTheLogoAfresh) {
    Open();
    Paint();
    Paint();
    EXPECT_EQ(paint.loaded.size(), 2u);
    ASSERT_EQ(paint.drawn.size(), 2u);
    // The second picture must have its surround filled as well, not just be loaded again.
    EXPECT_EQ(paint.drawn[1].picture.At(0, 0), kButtonFace);
}

TEST_F(Painting, BeforeTheLogoIsReadyNothingIsPaintedAndTheFrameStays) {
    // Open() is left out on purpose, so the window has not been initialised when the paint
    // arrives.
    Paint();
    EXPECT_TRUE(paint.loaded.empty());
    EXPECT_TRUE(paint.drawn.empty());
    EXPECT_TRUE(paint.hidden.empty());
}

TEST_F(Painting, ALogoThatCannotBeLoadedLeavesTheFrameInItsPlace) {
    Open();
    // Set after Open() and still effective, because the picture is loaded during the paint. The
    // frame may be hidden only once there is a logo to take its place.
    paint.logoMissing = true;
    Paint();
    EXPECT_TRUE(paint.drawn.empty());
    EXPECT_TRUE(paint.hidden.empty());
}

// ((client - icon + 1) / 2), the divisions truncating toward zero, and no logo.
TEST_F(Painting, MinimisedOnlyTheIconIsDrawnCentred) {
    Open();
    paint.minimized = true;
    // Worked through: 300 gives (300 - 32 + 1) / 2 = 269 / 2 = 134, and 301 gives 270 / 2 = 135.
    // An empty client area gives -31 / 2 = -15, where rounding down would give -16.
    const std::vector<std::pair<platform::Size, std::pair<int, int>>> cases = {
        {{300, 200}, {134, 84}}, {{301, 201}, {135, 85}}, {{32, 32}, {0, 0}}, {{0, 0}, {-15, -15}}};
    for (const auto& [client, corner] : cases) {
        paint.client = client;
        // The context is shared by all the cases, so the icon of the case before has to go.
        paint.icons.clear();
        Paint();
        EXPECT_EQ(paint.icons, (std::vector<std::pair<int, int>>{corner})) << client.width << "x" << client.height;
    }
    // Neither list is cleared in the loop, so this covers all four paints.
    EXPECT_TRUE(paint.loaded.empty());
    EXPECT_TRUE(paint.drawn.empty());
}

// --- The look of the lines: asked before each control paints its text ---

constexpr Color kDarkRed{192, 0, 0};
constexpr Color kGreen{0, 128, 0};

struct LookCase {
    int controlId;
    int armed;
    std::optional<Color> boldIn;  // none: the look stays as the window gives it
};

class LineLook : public ::testing::TestWithParam<LookCase> {};

// Idle windows only; the armed result line is looked at in an armed run.
TEST_P(LineLook, FollowsTheControlAndTheState) {
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog(session);
    // A colour that no rule uses, so that any write to the look shows.
    const ControlLook untouched{false, false, Color{1, 2, 3}};
    ControlLook look = untouched;
    dialog.DispatchCtlColor(GetParam().controlId, look);
    if (!GetParam().boldIn) {
        EXPECT_FALSE(look.bold);
        EXPECT_FALSE(look.customColor);
        EXPECT_EQ(look.textColor, untouched.textColor);
        return;
    }
    EXPECT_TRUE(look.bold);
    EXPECT_TRUE(look.customColor);
    EXPECT_EQ(look.textColor, *GetParam().boldIn);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, LineLook,
    ::testing::Values(LookCase{IDC_USE_WITH_LINE, 0, kDarkRed}, LookCase{IDC_LOGO_NOTE, 0, kDarkRed},
                      LookCase{IDC_STEP_LINE, 0, kGreen}, LookCase{IDC_RESULT_LINE, 0, std::nullopt},
                      LookCase{IDC_FIRMWARE_FILE_LINE, 0, std::nullopt},
                      LookCase{IDC_FIRMWARE_VERSION_LINE, 0, std::nullopt},
                      LookCase{IDC_BOOT_LOADER_LINE, 0, std::nullopt}, LookCase{IDC_PROGRESS_LINE, 0, std::nullopt},
                      LookCase{IDC_INSTRUCTIONS, 0, std::nullopt}, LookCase{IDC_BEGIN_UPDATE, 0, std::nullopt},
                      LookCase{IDC_PORT_1, 0, std::nullopt}, LookCase{IDC_LOGO_FRAME, 0, std::nullopt}),
    [](const ::testing::TestParamInfo<LookCase>& test) {
        // GoogleTest needs a distinct name for each case, made of letters, digits and underscores;
        // the control id makes the difference.
        return std::to_string(test.param.controlId) + (test.param.armed != 0 ? "_Armed" : "_NotArmed");
    });

// Paint and look events come with their payload; one sent as bare values reaches no handler,
// so nothing reads a context or a look that is not there.
TEST(TypedDispatch, APaintOrLookWithoutItsPayloadIsNotHandled) {
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog(session);
    for (platform::EventKind kind : {platform::EventKind::Paint, platform::EventKind::CtlColor})
        EXPECT_FALSE(dialog.Dispatch(kind, 0, IDC_STEP_LINE).handled);
}

// The step line is always green and bold.
TEST(LineLook, TheStepLineIsDrawnInTheStepColour) {
    CUpdateSession session{TestSettings(), TestIdentity()};
    CZELT_UpdateDlg dialog(session);
    ControlLook look;
    dialog.DispatchCtlColor(IDC_STEP_LINE, look);
    EXPECT_TRUE(look.bold);
    EXPECT_EQ(look.textColor, (Color{0, 128, 0}));
}

}  // namespace
