/*
 * Lets notices go through a replaceable desktop: the one set last, or the system's, which forwards
 * to the free functions.
 */
#include "platform/TopLevelWindows.h"

namespace platform {

namespace {

class SystemDesktopImpl : public Desktop {
public:
    std::vector<TopLevelWindow> TopLevelWindowsTopDown() override {
        // Without the namespace this would call the method itself, without end.
        return platform::TopLevelWindowsTopDown();
    }
    void PostWindowMessage(WindowRef window, const WindowNotice& notice) override {
        platform::PostWindowMessage(window, notice);
    }
};

Desktop* g_desktop = nullptr;

}  // namespace

Desktop& SystemDesktop() {
    static SystemDesktopImpl desktop;
    return desktop;
}

Desktop& CurrentDesktop() { return g_desktop != nullptr ? *g_desktop : SystemDesktop(); }

void SetDesktop(Desktop* desktop) { g_desktop = desktop; }

}  // namespace platform
