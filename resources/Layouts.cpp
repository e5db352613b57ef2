/*
 * The controls of the update window and the About box are held as compile-time tables, and each is
 * handed out as a dialog template built on first use. A row gives id, kind, left, top, width,
 * height, text and style, in dialog units. The port buttons are computed from their index instead
 * of being written out. Ids come from resources/Resource.h, so a row and the code that addresses
 * its control must use the same constant.
 */
#include "resources/Layouts.h"

#include <array>

#include "resources/Resource.h"

namespace {

using platform::ControlKind;
using platform::kNoControlId;
using platform::ControlTemplate;
using enum platform::ControlStyle;

// The base style of the update window's text rows; each row adds its alignment or status-line flag
// to it.
constexpr unsigned kText = StyleNoPrefix;
constexpr unsigned kButton = StyleTabStop;

// Port buttons: two rows of eleven, one group, the first a tab stop.
constexpr ControlTemplate PortButton(int index) {
    // 22 buttons make 11 to a row. The index must lie in 0 to 21: the table is evaluated at
    // compile time, so an index beyond the arrays stops the build.
    constexpr int kPerRow = kPortButtonCount / 2;
    // Columns are 56 units apart and buttons 36 wide, which leaves 20 between them. The last ends
    // at 584 + 36 = 620, inside the group box that ends at 636.
    constexpr int lefts[kPerRow] = {24, 80, 136, 192, 248, 304, 360, 416, 472, 528, 584};
    const char* const labels[kPortButtonCount] = {
        "COM1",  "COM2",  "COM3",  "COM4",  "COM5",  "COM6",  "COM7",  "COM8",  "COM9",  "COM10", "COM11",
        "COM12", "COM13", "COM14", "COM15", "COM16", "COM17", "COM18", "COM19", "COM20", "COM21", "COM22"};
    // Index 12 gets id 2013, column 12 % 11 = 1 and so left 80, top 52 in the second row, and the
    // label "COM13". The casts give both branches of the style choice the same type.
    return {IDC_PORT_1 + index, ControlKind::RadioButton, lefts[index % kPerRow], index < kPerRow ? 36 : 52, 36,
            10, labels[index], index == 0 ? unsigned(StyleGroup | StyleTabStop) : unsigned(StyleNone)};
}

// Rows do not follow the order on screen: Done comes first here but is the rightmost of the bottom
// buttons, which start at 93, 213, 333 and 453. Each is 100 wide, with 20 between them. The status
// lines lie at tops 284 to 348 inside the box that spans 272 to 364, so another line needs a
// taller box and a lower button row.
constexpr std::array<ControlTemplate, 42> kUpdateControls = {{
    {IDC_DONE, ControlKind::PushButton, 453, 372, 100, 14, "Done", kButton},
    {IDC_USE_WITH_LINE, ControlKind::Static, 11, 6, 624, 12, "Usage", kText | StyleCenter},
    {kNoControlId, ControlKind::GroupBox, 12, 24, 624, 44, "Serial Port: ", StyleNone},
    PortButton(0), PortButton(1), PortButton(2), PortButton(3), PortButton(4), PortButton(5),
    PortButton(6), PortButton(7), PortButton(8), PortButton(9), PortButton(10), PortButton(11),
    PortButton(12), PortButton(13), PortButton(14), PortButton(15), PortButton(16), PortButton(17),
    PortButton(18), PortButton(19), PortButton(20), PortButton(21),
    {kNoControlId, ControlKind::GroupBox, 12, 80, 624, 180, "Instructions: ", StyleNone},
    {IDC_INSTRUCTIONS, ControlKind::Static, 28, 120, 592, 136, "Instructions", kText | StyleLeft},
    {kNoControlId, ControlKind::GroupBox, 12, 272, 624, 92, "Firmware Update Status: ", StyleNone},
    {IDC_FIRMWARE_FILE_LINE, ControlKind::Static, 20, 284, 608, 8, "Firmware file  =", kText | StyleStatusLine},
    {IDC_FIRMWARE_VERSION_LINE, ControlKind::Static, 20, 296, 608, 8, "Firmware version", kText | StyleStatusLine},
    {IDC_BOOT_LOADER_LINE, ControlKind::Static, 20, 308, 608, 8, "Boot loader version", kText | StyleStatusLine},
    {IDC_PROGRESS_LINE, ControlKind::Static, 20, 320, 608, 8, "Progress", kText | StyleStatusLine | StyleProgressLine},
    {IDC_RESULT_LINE, ControlKind::Static, 20, 332, 608, 12, "Result", kText | StyleStatusLine},
    {IDC_REFRESH_PORTS, ControlKind::PushButton, 213, 372, 100, 14, "Refresh Serial Ports", kButton},
    {IDC_BEGIN_UPDATE, ControlKind::PushButton, 333, 372, 100, 14, "Begin Update", kButton},
    {IDC_CONTACT_INFO, ControlKind::PushButton, 93, 372, 100, 14, "Contact Information", kButton},
    {IDC_STEP_LINE, ControlKind::Static, 20, 348, 608, 12, "Step", kText | StyleStatusLine},
    {IDC_LOGO_NOTE, ControlKind::Static, 60, 92, 560, 22, "Logo note", kText | StyleLeft | StyleVCenter},
    {IDC_LOGO_FRAME, ControlKind::BlackFrame, 28, 92, 24, 20, "", StyleNone},
}};

// Contact labels start at 80 and their values at 120; an equal top pairs them, as 130 does for the
// fax. The sales and support links, at 150 and 158, share the one Email label, which is why Hours
// follows only at 168. The address is 25 high for its several lines and ends at 203, just inside
// the group box that ends at 208.
constexpr std::array<ControlTemplate, 22> kAboutControls = {{
    {kNoControlId, ControlKind::Icon, 13, 12, 20, 20, "", StyleNone},
    {IDC_ABOUT_VERSION, ControlKind::Static, 74, 18, 172, 8, "Version", StyleCenter | StyleNoPrefix},
    {IDC_ABOUT_LEGAL_1, ControlKind::Static, 44, 76, 232, 8, "Legal notice", StyleCenter},
    {IDC_ABOUT_OK, ControlKind::DefPushButton, 124, 216, 69, 16, "OK", StyleTabStop | StyleGroup},
    {kNoControlId, ControlKind::Static, 44, 86, 232, 8, "All rights reserved.", StyleCenter},
    // As wide as the description below it: the product's title does not fit 172 units.
    {IDC_ABOUT_TITLE, ControlKind::Static, 14, 8, 291, 8, "Product", StyleCenter},
    {IDC_ABOUT_RELEASE, ControlKind::Static, 74, 28, 172, 8, "Released", StyleCenter},
    {IDC_ABOUT_DESCRIPTION, ControlKind::Static, 14, 44, 291, 28, "Description", StyleCenter | StyleNoPrefix},
    {IDC_WEB_LINK, ControlKind::RichEditLink, 120, 140, 88, 8, "", StyleNone},
    {IDC_ABOUT_PHONE_LABEL, ControlKind::Static, 80, 120, 38, 8, "Phone:", StyleNone},
    {IDC_ABOUT_FAX_LABEL, ControlKind::Static, 80, 130, 38, 8, "FAX:", StyleNone},
    {IDC_ABOUT_WEB_LABEL, ControlKind::Static, 80, 140, 38, 8, "Web:", StyleNone},
    {IDC_ABOUT_EMAIL_LABEL, ControlKind::Static, 80, 150, 38, 8, "Email:", StyleNone},
    {IDC_ABOUT_HOURS_LABEL, ControlKind::Static, 80, 168, 38, 8, "Hours:", StyleNone},
    {IDC_ABOUT_ADDRESS_LABEL, ControlKind::Static, 80, 178, 38, 8, "Address:", StyleNone},
    {IDC_ABOUT_PHONE, ControlKind::Static, 120, 120, 63, 8, "Phone", StyleNone},
    {IDC_ABOUT_FAX, ControlKind::Static, 120, 130, 63, 8, "Fax", StyleNone},
    {IDC_ABOUT_HOURS, ControlKind::Static, 120, 168, 124, 8, "Hours", StyleNone},
    {IDC_ABOUT_ADDRESS, ControlKind::Static, 120, 178, 116, 25, "Address", StyleNone},
    {IDC_SALES_EMAIL_LINK, ControlKind::RichEditLink, 120, 150, 100, 8, "", StyleNone},
    {IDC_SUPPORT_EMAIL_LINK, ControlKind::RichEditLink, 120, 158, 92, 8, "", StyleNone},
    {IDC_ABOUT_CONTACT_GROUP, ControlKind::GroupBox, 13, 108, 292, 100, "Contact information: ", StyleNone},
}};

}  // namespace

// The template is a function-local static: it is built on the first call, and every caller gets a
// reference to the same object, valid until the program ends.
const platform::DialogTemplate& UpdateWindowLayout() {
    static const platform::DialogTemplate layout{IDD_ZELT_UPDATE_DIALOG, 647, 392, "ZELT_Update", "MS Shell Dlg", 8,
                                                 true, true, kUpdateControls};
    return layout;
}

// Shared and built once like the update window's. At 318 units wide, the contact box from 13 to
// 305 keeps a margin of 13 on both sides.
const platform::DialogTemplate& AboutBoxLayout() {
    static const platform::DialogTemplate layout{IDD_ABOUTBOX, 318, 241, "About", "MS Shell Dlg", 8,
                                                 false, false, kAboutControls};
    return layout;
}
