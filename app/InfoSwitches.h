#pragma once
#include <string>
#include <vector>

#include "platform/WinApp.h"

// --help, -h, /? and --version: they show a text and end the program before any window or port.
// The parser sees switches without their first "/" or "-", so "--help" arrives as "-help" and
// "/?" as "?"; "/h" and "-?" therefore ask for help too. The first of them on the line wins.
class CInfoSwitches : public platform::CCommandLineInfo {
public:
    enum class Request { None, Help, Version };

    void ParseParam(const char* param, bool isFlag, bool isLast) override;
    Request Requested() const { return m_request; }

private:
    Request m_request = Request::None;
};

// Shows the text that the command line asks for; false when it asks for none.
bool ShowRequestedInfo(const std::vector<std::string>& arguments);
