#pragma once

#include "Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

// The PC side of the self-test: a small client of the simulator's own that goes through one
// update as the updater does (Base commands, polls, version, two pages, one of them first with
// a wrong sum, end marker, "<W"), without the updater's pauses, and checks every answer.
class SelfTestClient {
public:
    explicit SelfTestClient(std::string path) : m_path(std::move(path)) {}
    SelfTestClient(const SelfTestClient&) = delete;
    SelfTestClient& operator=(const SelfTestClient&) = delete;
    ~SelfTestClient();

    void Run();
    bool Passed() const { return m_passed; }
    // The pages the simulator accepted, as the client sent them.
    const Bytes& Image() const { return m_image; }

private:
    bool Open();
    bool Exchange();
    void PrepareBase();
    bool WaitForReady();
    bool AskVersion();
    bool SendPage(int index, std::uint8_t sumError, std::uint8_t expectedReply);
    bool SendEndMarker();
    void SendRaw(std::string_view bytes, std::string_view name);
    void SendFramed(const Bytes& payload);
    bool ReadByte(int timeoutMs, std::uint8_t& byte);
    bool ReadVersionLine(std::string& text);
    void Say(const std::string& text) const;
    bool Fail(const std::string& text) const;

    std::string m_path;
    int m_fd = -1;
    Bytes m_image;
    bool m_passed = false;
};

}  // namespace sim
