#pragma once
// Interrupts of a program whose window runs on Qt: SIGINT, SIGTERM and SIGHUP reach the
// program's run as they do in the terminal (an armed run is stopped, a transfer is warned of
// first), and the window ends once the run is finished.
class QObject;

namespace platform::qt {

// Watches the descriptor that reports interrupts for as long as owner lives; -1 watches nothing.
void WatchInterrupts(int interruptFd, QObject& owner);

}  // namespace platform::qt
