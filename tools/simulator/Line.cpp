/*
 * Wraps one file descriptor for the simulator's end of the line and moves raw bytes through it.
 * Either open call sets the descriptor and the path; Read, Write and PeerAbsent then work on that
 * descriptor until Close. The destructor closes it too, which is why the class cannot be copied.
 */
#include "Line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// No echo, no line editing, no character translation: every byte passes as it is.
bool MakeRaw(int fd) {
    termios settings{};
    // Fails for something that is not a terminal, which is how OpenDevice comes to refuse an
    // ordinary file.
    if (tcgetattr(fd, &settings) != 0) return false;
    cfmakeraw(&settings);
    // CLOCAL ignores the modem control lines, so a missing carrier does not block or end the line;
    // CREAD switches the receiver on.
    settings.c_cflag |= CLOCAL | CREAD;
    // A blocking read returns as soon as one byte is there, with no timer.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, B38400);
    cfsetospeed(&settings, B38400);
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

}  // namespace

Line::~Line() {
    Close();
}

// The slave side is left as the kernel makes it: setting it up is the PC program's job.
bool Line::OpenPseudoTerminal(std::string& error) {
    m_fd = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_fd < 0) {
        error = SystemError("cannot make a pseudo-terminal");
        return false;
    }
    const char* slave = nullptr;
    if (grantpt(m_fd) != 0 || unlockpt(m_fd) != 0 || (slave = ptsname(m_fd)) == nullptr) {
        // Build the message before Close(), since closing may change errno.
        error = SystemError("cannot unlock the pseudo-terminal");
        Close();
        return false;
    }
    m_path = slave;
    MakeRaw(m_fd);
    return true;
}

bool Line::OpenDevice(const std::string& path, std::string& error) {
    m_fd = open(path.c_str(), O_RDWR | O_NOCTTY);
    if (m_fd < 0) {
        error = SystemError("cannot open " + path);
        return false;
    }
    m_path = path;
    if (!MakeRaw(m_fd)) {
        error = SystemError("cannot set up " + path + " as a serial line");
        Close();
        return false;
    }
    return true;
}

// May be called repeatedly: -1 marks the line as closed. The path is kept.
void Line::Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

Line::ReadOutcome Line::Read(Bytes& out) {
    std::uint8_t buffer[4096];
    const ssize_t count = read(m_fd, buffer, sizeof buffer);
    if (count > 0) {
        out.assign(buffer, buffer + count);
        return ReadOutcome::Data;
    }
    // An interrupted or empty read is no hang-up. Other errors and end of file are; on Linux the
    // master side reads EIO once the slave has been closed.
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return ReadOutcome::Nothing;
    return ReadOutcome::HungUp;
}

// Repeats after partial writes and interruptions. On false, part of the data may already have gone
// out.
bool Line::Write(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t count = write(m_fd, data, size);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        data += count;
        size -= static_cast<std::size_t>(count);
    }
    return true;
}

bool Line::PeerAbsent() const {
    pollfd entry{m_fd, POLLIN, 0};
    if (poll(&entry, 1, 0) <= 0) return false;
    // Unread bytes take precedence over the hang-up, so what the PC wrote just before closing can
    // still be read.
    return (entry.revents & POLLHUP) != 0 && (entry.revents & POLLIN) == 0;
}

}  // namespace sim
