/*
 * Runs the arguments through the platform's parser into a CInfoSwitches, then shows the text for
 * the request it kept: the usage, or the caption with the version. On a true result main ends with
 * status 0.
 */
#include "app/InfoSwitches.h"

#include <cstring>

#include "platform/Notice.h"
#include "resources/Strings.h"
#include "resources/Usage.h"

void CInfoSwitches::ParseParam(const char* param, bool isFlag, bool /*isLast*/) {
    // Once a request is set, later switches are ignored: "--version --help" shows the version.
    if (!isFlag || m_request != Request::None) return;
    if (std::strcmp(param, "?") == 0 || std::strcmp(param, "h") == 0 || std::strcmp(param, "-help") == 0)
        m_request = Request::Help;
    else if (std::strcmp(param, "-version") == 0)
        m_request = Request::Version;
}

bool ShowRequestedInfo(const std::vector<std::string>& arguments) {
    CInfoSwitches switches;
    platform::ParseArguments(arguments, switches);
    const std::string caption = "ZELT_Update";
    switch (switches.Requested()) {
        case CInfoSwitches::Request::Help: platform::ShowNotice(caption, UsageText()); return true;
        case CInfoSwitches::Request::Version:
            platform::ShowNotice(caption, caption + " " + kProgramVersion);
            return true;
        case CInfoSwitches::Request::None: break;
    }
    return false;
}
