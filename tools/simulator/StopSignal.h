#pragma once

namespace sim {

// SIGINT, SIGTERM and SIGHUP end the simulator in order: the link is removed, the log closed.
void InstallStopHandlers();
void RequestStop();
bool StopRequested();

}  // namespace sim
