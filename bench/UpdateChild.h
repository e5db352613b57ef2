#pragma once
// One whole update, run in a child process so that its CPU time and peak memory are its own.
#include <string>

enum class WaitKind { Product, Spinning };
enum class HostKind { Terminal, QtOffscreen };

struct ChildResult {
    bool succeeded = false;
    double wallMs = 0;   // Begin Update to the end of the run
    double cpuMs = 0;    // user + system time of the whole child
    long peakKb = 0;     // peak resident memory of the whole child
};

struct ChildSetup {
    std::string programFolder;  // holds the description and firmware files, ends in '/'
    std::string tempFolder;     // ends in '/'
    std::string configHome;     // has the port map with COM1 = the simulator
    WaitKind wait = WaitKind::Product;
    HostKind host = HostKind::Terminal;
    std::string recordFile;     // the program's side of the traffic
    bool tracing = true;        // false: the same run without its traffic trace, for comparison
};

ChildResult RunUpdateInChild(const ChildSetup& setup);
