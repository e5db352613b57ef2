#pragma once
// A dialog layout in dialog units, defined once and built by every window backend.
#include <span>
#include <string_view>

namespace platform {

enum class ControlKind { PushButton, DefPushButton, RadioButton, GroupBox, Static, BlackFrame, Icon, RichEditLink };

// Style bits of a control; each backend maps them onto its toolkit.
enum ControlStyle : unsigned {
    StyleNone = 0,
    StyleTabStop = 1u << 0,
    StyleGroup = 1u << 1,      // first control of a group (radio buttons)
    StyleLeft = 1u << 2,
    StyleCenter = 1u << 3,
    StyleVCenter = 1u << 4,
    StyleNoPrefix = 1u << 5,   // an ampersand is shown as it is
    StyleHidden = 1u << 6,
    // For hosts without a window (the terminal): a line whose changes the user follows,
    // and the one among them that is rewritten in place where the output allows it.
    StyleStatusLine = 1u << 7,
    StyleProgressLine = 1u << 8,
};

// The id of a control that no code addresses: group boxes, fixed labels, the About box's icon.
constexpr int kNoControlId = -1;

struct ControlTemplate {
    int id;  // kNoControlId for controls without an id
    ControlKind kind;
    int x, y, cx, cy;  // dialog units
    std::string_view text;
    unsigned style;
};

struct DialogTemplate {
    int resourceId;
    int cx, cy;  // dialog units
    std::string_view caption;
    std::string_view fontName;
    int fontPointSize;
    bool minimizeBox;
    bool showInTaskbar;
    std::span<const ControlTemplate> controls;
};

}  // namespace platform
