#include "resources/Layouts.h"

#include <array>

#include "resources/Resource.h"

namespace {

using platform::ControlKind;
using platform::ControlTemplate;
using enum platform::ControlStyle;

constexpr unsigned kText = StyleNoPrefix;
constexpr unsigned kButton = StyleTabStop;

// Port buttons: two rows of eleven, one group, the first a tab stop.
constexpr ControlTemplate PortButton(int index) {
    constexpr int lefts[11] = {24, 80, 136, 192, 248, 304, 360, 416, 472, 528, 584};
    const char* const labels[22] = {"COM1",  "COM2",  "COM3",  "COM4",  "COM5",  "COM6",  "COM7",  "COM8",
                                    "COM9",  "COM10", "COM11", "COM12", "COM13", "COM14", "COM15", "COM16",
                                    "COM17", "COM18", "COM19", "COM20", "COM21", "COM22"};
    return {2001 + index, ControlKind::RadioButton, lefts[index % 11], index < 11 ? 36 : 52, 36, 10,
            labels[index], index == 0 ? unsigned(StyleGroup | StyleTabStop) : unsigned(StyleNone)};
}

constexpr std::array<ControlTemplate, 42> kUpdateControls = {{
    {2, ControlKind::PushButton, 453, 372, 100, 14, "Done", kButton},
    {1017, ControlKind::Static, 11, 6, 624, 12, "Usage", kText | StyleCenter},
    {-1, ControlKind::GroupBox, 12, 24, 624, 44, "Serial Port: ", StyleNone},
    PortButton(0), PortButton(1), PortButton(2), PortButton(3), PortButton(4), PortButton(5),
    PortButton(6), PortButton(7), PortButton(8), PortButton(9), PortButton(10), PortButton(11),
    PortButton(12), PortButton(13), PortButton(14), PortButton(15), PortButton(16), PortButton(17),
    PortButton(18), PortButton(19), PortButton(20), PortButton(21),
    {-1, ControlKind::GroupBox, 12, 80, 624, 180, "Instructions: ", StyleNone},
    {1100, ControlKind::Static, 28, 120, 592, 136, "Instructions", kText | StyleLeft},
    {-1, ControlKind::GroupBox, 12, 272, 624, 92, "Firmware Update Status: ", StyleNone},
    {1008, ControlKind::Static, 20, 284, 608, 8, "Firmware file  =", kText | StyleStatusLine},
    {1009, ControlKind::Static, 20, 296, 608, 8, "Firmware version", kText | StyleStatusLine},
    {1007, ControlKind::Static, 20, 308, 608, 8, "Boot loader version", kText | StyleStatusLine},
    {1010, ControlKind::Static, 20, 320, 608, 8, "Progress", kText | StyleStatusLine | StyleProgressLine},
    {1011, ControlKind::Static, 20, 332, 608, 12, "Result", kText | StyleStatusLine},
    {1012, ControlKind::PushButton, 213, 372, 100, 14, "Refresh Serial Ports", kButton},
    {1006, ControlKind::PushButton, 333, 372, 100, 14, "Begin Update", kButton},
    {1016, ControlKind::PushButton, 93, 372, 100, 14, "Contact Information", kButton},
    {1014, ControlKind::Static, 20, 348, 608, 12, "Step", kText | StyleStatusLine},
    {1032, ControlKind::Static, 60, 92, 560, 22, "Logo note", kText | StyleLeft | StyleVCenter},
    {1046, ControlKind::BlackFrame, 28, 92, 24, 20, "", StyleNone},
}};

constexpr std::array<ControlTemplate, 22> kAboutControls = {{
    {-1, ControlKind::Icon, 13, 12, 20, 20, "", StyleNone},
    {1015, ControlKind::Static, 74, 18, 172, 8, "Version", StyleCenter | StyleNoPrefix},
    {1013, ControlKind::Static, 44, 76, 232, 8, "Legal notice", StyleCenter},
    {1, ControlKind::DefPushButton, 124, 216, 69, 16, "OK", StyleTabStop | StyleGroup},
    {-1, ControlKind::Static, 44, 86, 232, 8, "All rights reserved.", StyleCenter},
    // As wide as the description below it: the product's title does not fit 172 units.
    {1019, ControlKind::Static, 14, 8, 291, 8, "Product", StyleCenter},
    {1014, ControlKind::Static, 74, 28, 172, 8, "Released", StyleCenter},
    {1018, ControlKind::Static, 14, 44, 291, 28, "Description", StyleCenter | StyleNoPrefix},
    {1081, ControlKind::RichEditLink, 120, 140, 88, 8, "", StyleNone},
    {1036, ControlKind::Static, 80, 120, 38, 8, "Phone:", StyleNone},
    {1037, ControlKind::Static, 80, 130, 38, 8, "FAX:", StyleNone},
    {1038, ControlKind::Static, 80, 140, 38, 8, "Web:", StyleNone},
    {1039, ControlKind::Static, 80, 150, 38, 8, "Email:", StyleNone},
    {1040, ControlKind::Static, 80, 168, 38, 8, "Hours:", StyleNone},
    {1041, ControlKind::Static, 80, 178, 38, 8, "Address:", StyleNone},
    {1045, ControlKind::Static, 120, 120, 63, 8, "Phone", StyleNone},
    {1044, ControlKind::Static, 120, 130, 63, 8, "Fax", StyleNone},
    {1042, ControlKind::Static, 120, 168, 124, 8, "Hours", StyleNone},
    {1043, ControlKind::Static, 120, 178, 116, 25, "Address", StyleNone},
    {1082, ControlKind::RichEditLink, 120, 150, 100, 8, "", StyleNone},
    {1083, ControlKind::RichEditLink, 120, 158, 92, 8, "", StyleNone},
    {1035, ControlKind::GroupBox, 13, 108, 292, 100, "Contact information: ", StyleNone},
}};

}  // namespace

const platform::DialogTemplate& UpdateWindowLayout() {
    static const platform::DialogTemplate layout{IDD_ZELT_UPDATE_DIALOG, 647, 392, "ZELT_Update", "MS Shell Dlg", 8,
                                                 true, true, kUpdateControls};
    return layout;
}

const platform::DialogTemplate& AboutBoxLayout() {
    static const platform::DialogTemplate layout{IDD_ABOUTBOX, 318, 241, "About", "MS Shell Dlg", 8,
                                                 false, false, kAboutControls};
    return layout;
}
