#pragma once

#include <string>

namespace sim {

class Line;
struct Options;
class TrafficLog;

// Opens the line the options ask for: a new pseudo-terminal, or the given device.
bool OpenLine(const Options& options, Line& line, std::string& error);
// Opens the log file if one was asked for; the self-test echoes the log to stdout.
bool OpenLog(const Options& options, TrafficLog& log, std::string& error);
// Tells the world where the line is: stdout's first line, the path file, the link.
bool PublishPath(const Options& options, const Line& line, std::string& error);
void RemoveLink(const Options& options);

// The whole simulator: open, publish, serve, clean up. Returns the exit status.
int RunSimulator(const Options& options);

// A recorded run played back against the program: 0 for the same writes, 1 for a divergence,
// 2 for a trace that cannot be replayed.
int RunReplay(const Options& options);

}  // namespace sim
