#include "platform/win32/ui/DialogTemplateBuilder.h"

#include "platform/win32/WideText.h"

#include <string>
#include <string_view>

namespace platform::win32 {

namespace {

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;

// Writes the words of a template; strings go in as UTF-16, items start on DWORD boundaries.
class TemplateWriter {
public:
    void Word(WORD value) { m_words.push_back(value); }
    void Dword(DWORD value) {
        Word(LOWORD(value));
        Word(HIWORD(value));
    }
    void Short(int value) { Word(static_cast<WORD>(static_cast<short>(value))); }
    void Text(std::string_view text);
    void WideText(const wchar_t* text) {
        for (; *text != L'\0'; ++text) Word(static_cast<WORD>(*text));
        Word(0);
    }
    void AlignToDword() {
        if (m_words.size() % 2 != 0) Word(0);
    }
    std::vector<WORD> Take() { return std::move(m_words); }

private:
    std::vector<WORD> m_words;
};

void TemplateWriter::Text(std::string_view text) { WideText(Wide(std::string(text)).c_str()); }

DWORD TextStyle(unsigned style) {
    DWORD bits = (style & StyleCenter) != 0 ? SS_CENTER : SS_LEFT;
    if ((style & StyleVCenter) != 0) bits |= SS_CENTERIMAGE;
    if ((style & StyleNoPrefix) != 0) bits |= SS_NOPREFIX;
    return bits;
}

// Statics and group boxes each start a group of their own, as resource scripts give statics;
// so the port buttons' group ends at the control after the last of them.
DWORD CommonStyle(const ControlTemplate& control) {
    DWORD bits = WS_CHILD;
    if ((control.style & StyleHidden) == 0) bits |= WS_VISIBLE;
    if ((control.style & StyleTabStop) != 0) bits |= WS_TABSTOP;
    if ((control.style & StyleGroup) != 0) bits |= WS_GROUP;
    return bits;
}

void WriteHeader(TemplateWriter& out, const DialogTemplate& layout) {
    DWORD style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    if (layout.minimizeBox) style |= WS_MINIMIZEBOX;
    out.Dword(style);
    out.Dword(layout.showInTaskbar ? WS_EX_APPWINDOW : 0);
    out.Word(static_cast<WORD>(layout.controls.size()));
    out.Short(0);
    out.Short(0);
    out.Short(layout.cx);
    out.Short(layout.cy);
    out.Word(0);  // no menu
    out.Word(0);  // the dialog class
    out.Text(layout.caption);
    out.Word(static_cast<WORD>(layout.fontPointSize));
    out.Text(layout.fontName);
}

void WriteControl(TemplateWriter& out, const ControlTemplate& control) {
    ControlClass kind = ClassOfControl(control);
    out.AlignToDword();
    out.Dword(kind.style);
    out.Dword(kind.exStyle);
    out.Short(control.x);
    out.Short(control.y);
    out.Short(control.cx);
    out.Short(control.cy);
    out.Word(static_cast<WORD>(control.id));
    if (kind.atom != 0) {
        out.Word(0xFFFF);
        out.Word(kind.atom);
    } else {
        out.WideText(kind.name);
    }
    if (control.kind == ControlKind::Icon) {
        out.Word(0xFFFF);
        out.Word(kApplicationIconId);
    } else {
        out.Text(control.text);
    }
    out.Word(0);  // no creation data
}

}  // namespace

ControlClass ClassOfControl(const ControlTemplate& control) {
    DWORD common = CommonStyle(control);
    switch (control.kind) {
        case ControlKind::PushButton: return {kButtonAtom, nullptr, common | BS_PUSHBUTTON};
        case ControlKind::DefPushButton: return {kButtonAtom, nullptr, common | BS_DEFPUSHBUTTON};
        case ControlKind::RadioButton: return {kButtonAtom, nullptr, common | BS_AUTORADIOBUTTON};
        case ControlKind::GroupBox: return {kButtonAtom, nullptr, common | WS_GROUP | BS_GROUPBOX};
        case ControlKind::Static: return {kStaticAtom, nullptr, common | WS_GROUP | TextStyle(control.style)};
        case ControlKind::BlackFrame: return {kStaticAtom, nullptr, common | SS_BLACKFRAME};
        case ControlKind::Icon: return {kStaticAtom, nullptr, common | SS_ICON};
        // Drawn over the window's background, without a border.
        case ControlKind::RichEditLink:
            return {0, L"RichEdit20W", common | ES_READONLY | ES_AUTOHSCROLL, WS_EX_TRANSPARENT};
    }
    return {kStaticAtom, nullptr, common};
}

std::vector<WORD> BuildDialogTemplate(const DialogTemplate& layout) {
    TemplateWriter out;
    WriteHeader(out, layout);
    for (const ControlTemplate& control : layout.controls) WriteControl(out, control);
    return out.Take();
}

}  // namespace platform::win32
