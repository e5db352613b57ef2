// The modem lines of a real port as CRS232 leaves them, for the real-drivers stage: the same check
// as the pseudo-terminal test's, on a driver that has the lines. A second descriptor, opened first,
// reads them with TIOCMGET across CRS232's open and close; being open, it also keeps the kernel's
// own drop at the last close (HUPCL) from doing the program's work.
// Usage: modem_line_probe N   (COM N of the user's port map)
// Prints "before|open|closed LINES SPEED", LINES being DTR,RTS, DTR, RTS or -, and after each line
// waits for one line on stdin, so that a watcher can look at the hardware at that moment.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/SerialPorts.h"
#include "serial/LineSpeed_posix.h"
#include "serial/RS232.h"
#include "update/Protocol.h"

namespace {

std::string Lines(int fd) {
    int lines = 0;
    if (ioctl(fd, TIOCMGET, &lines) != 0) return "unknown";
    const bool dtr = (lines & TIOCM_DTR) != 0;
    const bool rts = (lines & TIOCM_RTS) != 0;
    if (dtr && rts) return "DTR,RTS";
    return dtr ? "DTR" : rts ? "RTS" : "-";
}

void Moment(const char* name, int fd) {
    std::cout << name << ' ' << Lines(fd) << ' ' << GetLineSpeed(fd) << std::endl;
    std::string go;
    std::getline(std::cin, go);
}

}  // namespace

int main(int argc, char** argv) {
    const int com = argc == 2 ? std::atoi(argv[1]) : 0;
    const std::string path = platform::SerialDevicePath(com);
    if (path.empty()) {
        std::cerr << "modem_line_probe: COM" << com << " is not in the port map\n";
        return 2;
    }
    const int watcher = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (watcher < 0) {
        std::perror(path.c_str());
        return 1;
    }
    // Every open of a tty raises both lines; lowered here, they must rise again with CRS232's.
    const int both = TIOCM_DTR | TIOCM_RTS;
    ioctl(watcher, TIOCMBIC, &both);
    Moment("before", watcher);
    CRS232 port;
    if (!port.Open(com, kLineBaud, kLineParity, kLineDataBits, kLineStopBits)) {
        std::cerr << "modem_line_probe: CRS232 did not open COM" << com << " (" << path << ")\n";
        return 1;
    }
    Moment("open", watcher);
    port.Close();
    Moment("closed", watcher);
    close(watcher);
    return 0;
}
