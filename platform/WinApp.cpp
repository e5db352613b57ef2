/*
 * Registers the application object and runs it. Run stores the arguments and the name before
 * InitInstance, so that start-up code can parse the command line and reach its settings, which are
 * kept under the company and that name.
 */
#include "platform/WinApp.h"

#include "platform/Paths.h"
#include "platform/ProfileStore.h"

namespace platform {

namespace {
CWinApp* g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
    // Destroying an older object leaves a newer one registered.
    if (g_app == this) g_app = nullptr;
}

void ParseArguments(const std::vector<std::string>& arguments, CCommandLineInfo& parser) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" counts as a flag with an empty param.
        bool isFlag = !argument.empty() && (argument[0] == '/' || argument[0] == '-');
        const char* param = isFlag ? argument.c_str() + 1 : argument.c_str();
        parser.ParseParam(param, isFlag, i + 1 == arguments.size());
    }
}

int CWinApp::Run(const std::vector<std::string>& arguments) {
    m_arguments = arguments;
    m_appName = BaseNameWithoutExtension(ProgramPath(), PathSeparator());
    // The result is not used; the exit status comes from SetExitStatus alone.
    InitInstance();
    return m_exitStatus;
}

ProfileStore CWinApp::Profile() const { return ProfileStore(m_company, m_appName); }

int CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const {
    return ReadProfileInt(m_company, m_appName, section, entry, defaultValue);
}

bool CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int value) const {
    // Unqualified, the name would find this three-argument method and not compile.
    return platform::WriteProfileInt(m_company, m_appName, section, entry, value);
}

}  // namespace platform
