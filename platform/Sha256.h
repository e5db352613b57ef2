#pragma once
// SHA-256 from the operating system's or a well-kept library's implementation, fed in pieces.
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(const void* data, std::size_t count);
    // The digest in lower-case hex; empty when the implementation failed.
    std::string HexDigest();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform
