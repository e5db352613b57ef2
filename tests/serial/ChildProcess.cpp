/*
 * Runs a program with its standard output on a pipe and reads it by line; the private X server is
 * started the same way. The server's display number arrives through ReadLine and goes into
 * DISPLAY. On the way out the old DISPLAY is restored first, and only then does the m_server
 * member go and end the process.
 */
#include "tests/serial/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

ChildProcess::ChildProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    int pipeEnds[2];
    // With no pipe, both m_pid and m_output stay -1, so the destructor does nothing and ReadLine
    // returns empty. Close-on-exec keeps these ends out of programs started later; the copy that
    // dup2 makes lacks the flag, so the child's output survives execvp.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that ends early
        dup2(pipeEnds[1], STDOUT_FILENO);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execvp(args[0], args.data());
        // Reached only when execvp failed. _exit skips the exit handlers and buffered output that
        // fork copied from the test.
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the output.
    close(pipeEnds[1]);
    m_output = pipeEnds[0];
}

// Asked to end first, so that an X server cleans up its socket; forced after two seconds.
ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        bool ended = false;
        for (int tries = 0; tries < 200 && !ended; ++tries) {
            // Zero means still running; the pid or an error ends the loop. 200 tries of 10 ms make
            // the two seconds.
            ended = waitpid(m_pid, nullptr, WNOHANG) != 0;
            if (!ended) usleep(10000);
        }
        if (!ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    if (m_output >= 0) close(m_output);
}

std::string ChildProcess::ReadLine(int timeoutMs) {
    for (;;) {
        // One read may bring several lines or part of one: "12\n34\n" gives "12" now, and "34" on
        // the next call without touching the pipe.
        std::size_t end = m_buffer.find('\n');
        if (end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        pollfd ready{m_output, POLLIN, 0};
        if (m_output < 0 || poll(&ready, 1, timeoutMs) <= 0) return {};
        char chunk[256];
        ssize_t count = read(m_output, chunk, sizeof chunk);
        if (count <= 0) return {};
        m_buffer.append(chunk, static_cast<std::size_t>(count));
    }
}

bool PrivateXServer::Installed() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/Xvfb").c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Xvfb picks the first free display number and writes it to our pipe once it accepts clients.
PrivateXServer::PrivateXServer()
    : m_server({"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"}) {
    std::string number = m_server.ReadLine(20000);
    // An empty m_displayName makes Running() false, and the destructor then leaves DISPLAY alone.
    if (number.empty()) return;
    const char* previous = std::getenv("DISPLAY");
    m_hadDisplay = previous != nullptr;
    // Copied because setenv below may invalidate the pointer from getenv.
    if (m_hadDisplay) m_previousDisplay = previous;
    m_displayName = ":" + number;
    setenv("DISPLAY", m_displayName.c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
    if (!Running()) return;
    if (m_hadDisplay) setenv("DISPLAY", m_previousDisplay.c_str(), 1);
    else unsetenv("DISPLAY");
}
