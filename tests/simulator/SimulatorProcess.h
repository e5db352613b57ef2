#pragma once
// zelt-simulator as a child process, with the test at the other end of its pseudo-terminal.
#include <sys/types.h>

#include <string>
#include <vector>

#include "BaseTraffic.h"

class SimulatorProcess {
public:
    // Starts the simulator with these arguments, reads the path it prints, and opens that end
    // of the line in raw mode unless told not to. Ready() tells whether all of that worked.
    explicit SimulatorProcess(const std::vector<std::string>& args, bool openLine = true);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    bool Ready() const { return m_line >= 0 || (!m_path.empty() && !m_openLine); }
    const std::string& Path() const { return m_path; }
    pid_t Pid() const { return m_pid; }

    void Send(const Bytes& bytes);
    // What arrives until count bytes have come or timeoutMs have passed.
    Bytes Receive(std::size_t count, int timeoutMs = 2000);
    // What arrives within ms; for checking that nothing comes.
    Bytes ReceiveFor(int ms);
    // The simulator closed its end of the line.
    bool LineHungUp() const { return m_hungUp; }

    void HangUp();
    void PressEnter();
    void Terminate();
    // What the simulator printed after the path, until it closed its standard output.
    std::string RestOfOutput(int timeoutMs);
    // The exit status, or -1 when the simulator is still running after timeoutMs.
    int WaitForExit(int timeoutMs);

private:
    bool ReadPath();
    void OpenLine();

    pid_t m_pid = -1;
    int m_stdout = -1;
    int m_stdin = -1;
    int m_line = -1;
    int m_status = -1;
    bool m_openLine = true;
    bool m_hungUp = false;
    std::string m_path;
};
