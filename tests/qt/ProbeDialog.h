#pragma once
// A small dialog whose message map records what reaches it, for the tests of the Qt backend.
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialog.h"

constexpr int kProbeLayoutId = 900;
constexpr int kButtonA = 1001;
constexpr int kButtonB = 1002;
constexpr int kLabel = 1003;
constexpr int kPlainLabel = 1004;
constexpr int kRadio1 = 1011;
constexpr int kRadio2 = 1012;
constexpr int kRadio3 = 1013;
constexpr int kGroup = 1020;
constexpr unsigned kFirstMessage = platform::kFirstUserMessage + 1;
constexpr unsigned kSecondMessage = platform::kFirstUserMessage + 2;

// Done (2) at 200, 150, 50 x 14 dialog units; buttons A and B; a bold-capable label; three
// radio buttons in one group inside a group box; a window of 260 x 170 dialog units.
const platform::DialogTemplate& ProbeLayout();

class ProbeDialog : public platform::CDialog {
public:
    ProbeDialog() : CDialog(ProbeLayout()) {}

    bool OnInitDialog() override;
    void OnOK() override { events.push_back("command 1"); }

    // What reached the message map, in order.
    std::vector<std::string> events;
    // Called from the handlers when set.
    std::function<void(ProbeDialog&)> onInit;
    std::function<void(ProbeDialog&)> onButtonA;
    std::function<void(ProbeDialog&)> onFirstMessage;
    // The look that the label asks for, and how often it asked.
    platform::ControlLook labelLook;
    int lookQueries = 0;
    int paints = 0;
    std::vector<unsigned> ticks;
    bool doneEnds = true;

    void Done();
    void ButtonA();
    void ButtonB();
    void Radio2();
    void Tick(unsigned id);
    platform::MsgResult First(platform::WParam wParam, platform::LParam lParam);
    platform::MsgResult Second(platform::WParam wParam, platform::LParam lParam);
    void Paint(platform::PaintContext& paint);
    void CtlColor(int id, platform::ControlLook& look);
    void Destroy();

protected:
    std::span<const platform::MessageEntry> GetMessageMap() const override;
};
