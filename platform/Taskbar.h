#pragma once
// A run's progress where the desktop shows it: on Windows the taskbar button. The rule that
// turns a progress report into the button's calls is kept apart from the COM interface, so that
// it runs anywhere against a fake button.
#include <cstdint>

namespace platform {

enum class ProgressState { None, Normal, Error };

// The calls a taskbar button takes (ITaskbarList3's SetProgressState and SetProgressValue).
class TaskbarButton {
public:
    virtual ~TaskbarButton() = default;
    virtual void SetState(ProgressState state) = 0;
    virtual void SetValue(std::uint64_t done, std::uint64_t total) = 0;
};

// Normal: the value, step k of n; Error: the bar turns red where it stands; None: it goes.
void ShowProgressOnTaskbar(TaskbarButton& button, ProgressState state, int done, int total);

}  // namespace platform
