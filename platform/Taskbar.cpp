/*
 * Passes on each state, but a value only in Normal; a negative count would turn huge when cast to
 * unsigned.
 */
#include "platform/Taskbar.h"

namespace platform {

void ShowProgressOnTaskbar(TaskbarButton& button, ProgressState state, int done, int total) {
    button.SetState(state);
    if (state == ProgressState::Normal && total > 0 && done >= 0)
        button.SetValue(static_cast<std::uint64_t>(done), static_cast<std::uint64_t>(total));
}

}  // namespace platform
