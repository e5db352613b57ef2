// The update window's own look: the logo beside the note, the minimised icon, and the bold
// coloured status and note lines.
#include "platform/Paint.h"
#include "resources/Resource.h"
#include "ui/FloodFill.h"
#include "ui/ZELT_UpdateDlg.h"

using platform::Color;
using platform::PaintContext;

namespace {

constexpr Color kDarkRed{192, 0, 0};

// Centred in the client area; the divisions truncate toward zero.
void PaintMinimizedIcon(PaintContext& paint) {
    platform::Size icon = paint.IconSize();
    platform::Size client = paint.ClientSize();
    paint.DrawMinimizedIcon((client.width - icon.width + 1) / 2, (client.height - icon.height + 1) / 2);
}

// The logo is loaded and its surround filled afresh on each paint; a logo that cannot be
// loaded leaves its frame in place and paints nothing.
void PaintLogo(PaintContext& paint) {
    platform::Picture logo = paint.LoadPicture(IDB_LOGO);
    if (logo.Empty()) return;
    FillWhiteSurround(logo, paint.ButtonFaceColor());
    platform::Rect square = paint.DlgItemClientRect(IDC_LOGO_FRAME);
    paint.HideDlgItem(IDC_LOGO_FRAME);
    // As wide as the frame and as high as wide, whatever the frame's height.
    square.bottom = square.top + square.Width();
    paint.DrawStretched(logo, square);
}

}  // namespace

void CZELT_UpdateDlg::OnPaint(PaintContext& paint) {
    if (paint.IsMinimized()) {
        PaintMinimizedIcon(paint);
        return;
    }
    if (m_bLogoReady != 1) return;
    PaintLogo(paint);
}

// Asked before a control paints its text. Controls not named here keep the window's look.
void CZELT_UpdateDlg::OnCtlColor(int controlId, platform::ControlLook& look) {
    Color color{};
    switch (controlId) {
        case IDC_RESULT_LINE:
            if (!m_session.IsArmed()) return;
            color = kDarkRed;
            break;
        case IDC_USE_WITH_LINE:
        case IDC_LOGO_NOTE: color = kDarkRed; break;
        case IDC_STEP_LINE: color = m_crStepColor; break;
        default: return;
    }
    look.bold = true;
    look.customColor = true;
    look.textColor = color;
}
