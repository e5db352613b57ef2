#include "platform/Notice.h"

#include <cstdio>

namespace platform {

// A terminal shows the text as it stands; the caption would only repeat the program's name.
void ShowNotice(const std::string& /*caption*/, const std::string& text) {
    std::fputs(text.c_str(), stdout);
    if (text.empty() || text.back() != '\n') std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace platform
