#pragma once
#include <cstdint>
#include <string>

#include "platform/WinApp.h"

// /C<n> or -C<n> preselects port n (1 to 100). /T<file> or -T<file> writes each run's trace to
// that file as well; this one is the program's addition. Everything else is ignored.
class CCommandLine : public platform::CCommandLineInfo {
public:
    CCommandLine(std::uint8_t& port, std::string& tracePath) : m_port(port), m_tracePath(tracePath) {}
    void ParseParam(const char* param, bool isFlag, bool isLast) override;

private:
    std::uint8_t& m_port;
    std::string& m_tracePath;
};
