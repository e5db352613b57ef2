/*
 * Puts a script named xdg-open first on the PATH and reads back what programs started through it
 * were asked to open. Each start leaves one record in a folder of the object's own, which Opened()
 * parses. The PATH and the child processes belong to the whole process, so the destructor waits
 * for the children before it restores the PATH.
 */
#include "tests/ui/FakeDesktop.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace {
void CollectChildren() {
    while (waitpid(-1, nullptr, 0) > 0) {
    }
}
}  // namespace

// Each start writes its argument count and arguments, one a line, into a file of its own.
FakeDesktop::FakeDesktop() {
    // The record is written under another name and then renamed, so a reader never meets half of
    // one. $$ is the shell's process id, which keeps simultaneous starts apart.
    m_folder.WriteFile("xdg-open",
                       "#!/bin/sh\n"
                       "printf '%s\\n' \"$#\" \"$@\" > \"" + m_folder.Path() + "part.$$\" && "
                       "mv \"" + m_folder.Path() + "part.$$\" \"" + m_folder.Path() + "opened.$$\"\n");
    chmod((m_folder / "xdg-open").c_str(), 0700);
    const char* path = std::getenv("PATH");
    m_oldPath = path != nullptr ? path : "/usr/bin:/bin";
    setenv("PATH", (m_folder.Path() + ":" + m_oldPath).c_str(), 1);
}

FakeDesktop::~FakeDesktop() {
    CollectChildren();
    setenv("PATH", m_oldPath.c_str(), 1);
}

std::vector<std::vector<std::string>> FakeDesktop::Opened() const {
    std::vector<std::vector<std::string>> opened;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
        if (!entry.path().filename().string().starts_with("opened.")) continue;
        std::istringstream lines(ReadWholeFile(entry.path().string()));
        std::string line;
        std::vector<std::string> arguments;
        std::string count;
        std::getline(lines, count);  // the lines that follow must match it
        while (std::getline(lines, line)) arguments.push_back(line);
        // An argument with a line break would be read as two; the mismatch puts "(argc 1)" in
        // front, so the comparison fails visibly.
        if (std::to_string(arguments.size()) != count) arguments.insert(arguments.begin(), "(argc " + count + ")");
        opened.push_back(arguments);
    }
    return opened;
}

std::vector<std::vector<std::string>> FakeDesktop::WaitForOpened(std::size_t count, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (Opened().size() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Waiting for the children lets late starts finish their records before the final reading.
    CollectChildren();
    return Opened();
}

// True only if there is no child at all: a running one gives 0, an ended one its id.
bool FakeDesktop::NothingStarted() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }
