// The companion test program may hold the port we want: it is asked by window message to
// release it, and told afterwards that the port is free again. Nothing is awaited back.
#include "companion/Companion.h"

#include <cstddef>

#include "platform/TopLevelWindows.h"
#include "resources/Resource.h"

namespace {

constexpr std::size_t kTitleChars = 99;  // a title buffer of 100 characters
constexpr platform::WParam kReleasePort = 1001;
constexpr platform::WParam kPortFree = 1002;
// The name the companion knows our notices by on X11 (the client message's type).
constexpr const char* kNoticeChannel = "_QUENDREL_WINDOW_MESSAGE";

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
        desktop.PostWindowMessage(window.handle, {kNoticeChannel, WM_COMPANION_PORT, code, port});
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

bool AskCompanionToRelease(int port) { return PostToCompanions(kReleasePort, port) > 0; }

void TellCompanionPortFree(int port) { PostToCompanions(kPortFree, port); }
