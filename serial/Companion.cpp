// The companion test program may hold the port we want: it is asked by window message to
// release it, and told afterwards that the port is free again. Nothing is awaited back.
#include "serial/Companion.h"

#include <cstddef>

#include "platform/Clock.h"
#include "platform/TopLevelWindows.h"
#include "resources/Resource.h"
#include "ui/ZELT_UpdateDlg.h"

namespace {

constexpr std::size_t kTitleChars = 99;  // a title buffer of 100 characters
constexpr platform::WParam kReleasePort = 1001;
constexpr platform::WParam kPortFree = 1002;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool BeginsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Lower(text[i]) != Lower(prefix[i])) return false;
    }
    return true;
}

// Posts the notice to every visible companion window; returns how many got it.
int PostToCompanions(platform::WParam code, int port) {
    platform::Desktop& desktop = platform::CurrentDesktop();
    int reached = 0;
    for (const platform::TopLevelWindow& window : desktop.TopLevelWindowsTopDown()) {
        if (!window.visible || !IsCompanionTitle(window.title)) continue;
        desktop.PostWindowMessage(window.handle, WM_COMPANION_PORT, code, port);
        ++reached;
    }
    return reached;
}

}  // namespace

bool IsCompanionTitle(std::string_view title) {
    title = title.substr(0, kTitleChars);
    return !title.empty() && (BeginsWithIgnoringCase(title, "Quendrel Portwise") ||
                              BeginsWithIgnoringCase(title, "Quendrel Serial Test Program"));
}

void CZELT_UpdateDlg::AskCompanionForPort(int port) {
    if (PostToCompanions(kReleasePort, port) > 0) m_companionPort = port;
    // Also when the port is still borrowed from an earlier request: give the companion time
    // to close it.
    if (m_companionPort != -1) platform::CurrentClock().Wait(1000);
}

void CZELT_UpdateDlg::ReturnPortToCompanion() {
    if (m_companionPort == -1) return;
    PostToCompanions(kPortFree, m_companionPort);
    m_companionPort = -1;
}
