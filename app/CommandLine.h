#pragma once
#include <cstdint>

#include "platform/WinApp.h"

// The one switch: /C<n> or -C<n> preselects port n (1 to 100); everything else is ignored.
class CCommandLine : public platform::CCommandLineInfo {
public:
    explicit CCommandLine(std::uint8_t& port) : m_port(port) {}
    void ParseParam(const char* param, bool isFlag, bool isLast) override;

private:
    std::uint8_t& m_port;
};
