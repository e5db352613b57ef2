#pragma once
// The program that a session runs in, as start-up hands it over.
#include <string>

struct ProgramIdentity {
    std::string company;      // the maker: the state folder is kept under its name
    std::string programName;  // the product's program: the state folder and the trace's heading
    std::string version;      // the program file's version, which each run's record names
    std::string appName;      // the running program file's name: the caption of its own faults
};
