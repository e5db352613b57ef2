#pragma once
// Interrupts (Ctrl+C, SIGTERM, SIGHUP) counted as they arrive, so that a long step that is not
// the run's own loop (a search through the system's processes) can stop when one comes.
namespace platform {

// Called from the signal handler: only a lock-free increment.
void NoteInterrupt();
unsigned InterruptsSoFar();

}  // namespace platform
