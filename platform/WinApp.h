#pragma once
// The application framework: one application object, command-line parsing and per-user settings.
#include <string>
#include <vector>

namespace platform {

// Receives the command-line arguments after the program name, one call each.
class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    // param comes without its leading "/" or "-" when isFlag is true.
    virtual void ParseParam(const char* param, bool isFlag, bool isLast) = 0;
};

// Splits arguments into switches and plain parameters and hands each to the parser.
void ParseArguments(const std::vector<std::string>& arguments, CCommandLineInfo& parser);

class ProfileStore;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Start-up; returning false ends the application without a message loop of its own.
    virtual bool InitInstance() { return false; }

    // Called by the program's entry point.
    int Run(const std::vector<std::string>& arguments);

    void ParseCommandLine(CCommandLineInfo& parser) const { ParseArguments(m_arguments, parser); }
    // The arguments after the program name, as they were typed.
    const std::vector<std::string>& Arguments() const { return m_arguments; }
    void SetRegistryKey(const std::string& company) { m_company = company; }
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value) const;

    // The program file's name without its extension; Run sets it from the program's path.
    const std::string& AppName() const { return m_appName; }
    void SetAppName(const std::string& name) { m_appName = name; }
    // The store that GetProfileInt and WriteProfileInt use, to hand to the layers below.
    ProfileStore Profile() const;
    // What Run returns to the process; 0 unless the application says otherwise.
    void SetExitStatus(int status) { m_exitStatus = status; }

private:
    int m_exitStatus = 0;
    std::vector<std::string> m_arguments;
    std::string m_appName;
    std::string m_company;
};

CWinApp* AfxGetApp();

}  // namespace platform
