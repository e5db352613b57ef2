/*
 * Keeps the image that the loader has completed, writes it to a file if one was named, and sums up
 * the run at its end. The image is copied to m_lastImage before the file is tried, so LastImage
 * and Summarise have it even when the file cannot be written. Such a failure is logged and
 * printed, but m_imageReceived stays set, and Run's exit status depends on that alone.
 */
#include "Simulator.h"

#include "MonotonicClock.h"
#include "Options.h"
#include "TrafficLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sim {

namespace {

bool WriteFile(const std::string& path, const Bytes& bytes, std::string& error) {
    // Mode "wb" empties an existing file, so a second image in the same run replaces the first.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so a full disk can show up here after a
    // good fwrite. It is called after a short write too, to release the file.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) error = "write failed";
    return written && closed;
}

}  // namespace

// Logged at the time of the read that brought the end marker, beside the marker itself.
void Simulator::SaveImage(std::uint64_t readNs) {
    m_imageReceived = true;
    m_lastImage = m_device.Loader().Image();
    const std::string size = std::to_string(m_device.Loader().PagesAccepted()) + " pages, " +
                             std::to_string(m_lastImage.size()) + " bytes";
    if (m_options.imageFile.empty()) {
        m_log.Note(readNs, "image", size);
        return;
    }
    std::string error;
    if (WriteFile(m_options.imageFile, m_lastImage, error)) {
        m_log.Note(readNs, "image", size + " written to " + m_options.imageFile);
        return;
    }
    m_log.Note(readNs, "image", "cannot write " + m_options.imageFile + ": " + error);
    std::fprintf(stderr, "zelt-simulator: cannot write the image %s: %s\n", m_options.imageFile.c_str(),
                 error.c_str());
}

void Simulator::Summarise() const {
    const std::string outcome =
        m_imageReceived ? "complete image received, " + std::to_string(m_lastImage.size()) + " bytes"
                        : "no complete image received";
    m_log.Note(NowNs(), "stop", outcome);
    std::fprintf(stderr, "zelt-simulator: %s\n", outcome.c_str());
}

}  // namespace sim
