#pragma once
// Programs that the X11 tests start: a private X server and fake companions.
#include <sys/types.h>

#include <string>
#include <vector>

// A child process whose standard output the test reads line by line. It is ended when the
// object goes.
class ChildProcess {
public:
    // argv[0] is looked up on PATH when it has no slash. Standard error goes to /dev/null.
    explicit ChildProcess(const std::vector<std::string>& argv);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line without its line break; empty when none came in time or the output ended.
    std::string ReadLine(int timeoutMs = 5000);

private:
    pid_t m_pid = -1;
    int m_output = -1;
    std::string m_buffer;
};

// An Xvfb of the test's own on a free display number; DISPLAY names it while it runs.
class PrivateXServer {
public:
    static bool Installed();
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Running() const { return !m_displayName.empty(); }

private:
    ChildProcess m_server;
    std::string m_displayName;
    std::string m_previousDisplay;
    bool m_hadDisplay = false;
};
