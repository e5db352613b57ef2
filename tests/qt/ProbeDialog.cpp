/*
 * Gives the tests a ten-control dialog whose handlers leave a trace of every call. Messages come
 * in through the map, which ties ids and event kinds to handlers; most handlers append a string to
 * events, while ticks, paints and colour queries go to members of their own. Tests steer it
 * through the callbacks, which run inside the handlers, and through doneEnds and labelLook.
 */
#include "tests/qt/ProbeDialog.h"

#include <array>

using namespace platform;

const DialogTemplate& ProbeLayout() {
    // Order matters: StyleGroup stands only on kRadio1, so the two radio buttons after it belong
    // to its group.
    static constexpr std::array<ControlTemplate, 10> controls = {{
        {2, ControlKind::PushButton, 200, 150, 50, 14, "Done", StyleTabStop},
        {kButtonA, ControlKind::PushButton, 10, 150, 50, 14, "A", StyleTabStop},
        {kButtonB, ControlKind::PushButton, 70, 150, 50, 14, "B", StyleTabStop},
        {kLabel, ControlKind::Static, 10, 6, 240, 12, "WWWW MMMM", StyleNoPrefix},
        {kPlainLabel, ControlKind::Static, 10, 110, 240, 30, "Two & more\nlines", StyleNoPrefix | StyleCenter},
        {kGroup, ControlKind::GroupBox, 10, 30, 240, 70, "Group: ", StyleNone},
        {kRadio1, ControlKind::RadioButton, 20, 45, 60, 10, "One", StyleGroup | StyleTabStop},
        {kRadio2, ControlKind::RadioButton, 20, 60, 60, 10, "Two", StyleNone},
        {kRadio3, ControlKind::RadioButton, 20, 75, 60, 10, "Three", StyleNone},
        {-1, ControlKind::BlackFrame, 150, 45, 24, 20, "", StyleNone},
    }};
    static const DialogTemplate layout{kProbeLayoutId, 260, 170, "Probe", "MS Shell Dlg", 8, true, true, controls};
    return layout;
}

bool ProbeDialog::OnInitDialog() {
    events.push_back("init");
    if (onInit) onInit(*this);
    return true;
}

void ProbeDialog::Done() {
    events.push_back("command 2");
    if (doneEnds) EndDialog(kIdCancel);
}

void ProbeDialog::ButtonA() {
    events.push_back("A begins");
    // The marks on both sides show whether an effect of the callback came during the handler or
    // after it.
    if (onButtonA) onButtonA(*this);
    events.push_back("A ends");
}

void ProbeDialog::ButtonB() { events.push_back("B"); }

void ProbeDialog::Radio2() { events.push_back("radio 2"); }

void ProbeDialog::Tick(unsigned id) { ticks.push_back(id); }

MsgResult ProbeDialog::First(WParam wParam, LParam lParam) {
    events.push_back("first " + std::to_string(wParam) + " " + std::to_string(lParam));
    if (onFirstMessage) onFirstMessage(*this);
    return 1;
}

MsgResult ProbeDialog::Second(WParam, LParam) {
    events.push_back("second");
    return 1;
}

// Repaints come at times no test controls, so they are counted apart from events, which tests
// compare as exact lists.
void ProbeDialog::Paint(PaintContext&) { ++paints; }

void ProbeDialog::CtlColor(int id, ControlLook& look) {
    if (id != kLabel) return;
    ++lookQueries;
    look = labelLook;
}

void ProbeDialog::Destroy() { events.push_back("destroy"); }

std::span<const MessageEntry> ProbeDialog::GetMessageMap() const {
    using D = ProbeDialog;
    // Static, because the returned span points into it. kRadio1 and kRadio3 have no entry, so
    // clicking them records nothing.
    static constexpr std::array<MessageEntry, 10> entries = {
        OnCommand<D, &D::Done>(kIdCancel),
        OnCommand<D, &D::ButtonA>(kButtonA),
        OnCommand<D, &D::ButtonB>(kButtonB),
        OnCommand<D, &D::Radio2>(kRadio2),
        OnTimerEntry<D, &D::Tick>(),
        OnMessage<D, &D::First>(kFirstMessage),
        OnMessage<D, &D::Second>(kSecondMessage),
        OnPaintEntry<D, &D::Paint>(),
        OnCtlColorEntry<D, &D::CtlColor>(),
        OnEvent<D, &D::Destroy>(EventKind::Destroy),
    };
    return entries;
}
