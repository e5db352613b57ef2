// SHA-256 over the system's CNG (BCrypt).
#include <cstdio>

#include "platform/Sha256.h"
#include "platform/win32/Win32.h"
// After the Windows header, which it needs.
#include <bcrypt.h>

namespace platform {

struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool ok = false;
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.ok = BCryptOpenAlgorithmProvider(&s.algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) >= 0 &&
           BCryptCreateHash(s.algorithm, &s.hash, nullptr, 0, nullptr, 0, 0) >= 0;
}

Sha256::~Sha256() {
    if (m_state->hash != nullptr) BCryptDestroyHash(m_state->hash);
    if (m_state->algorithm != nullptr) BCryptCloseAlgorithmProvider(m_state->algorithm, 0);
}

void Sha256::Update(const void* data, std::size_t count) {
    auto* bytes = static_cast<UCHAR*>(const_cast<void*>(data));
    while (m_state->ok && count > 0) {
        const ULONG piece = count > 0x40000000u ? 0x40000000u : static_cast<ULONG>(count);
        m_state->ok = BCryptHashData(m_state->hash, bytes, piece, 0) >= 0;
        bytes += piece;
        count -= piece;
    }
}

std::string Sha256::HexDigest() {
    UCHAR digest[32];
    if (!m_state->ok || BCryptFinishHash(m_state->hash, digest, sizeof digest, 0) < 0) return std::string();
    m_state->ok = false;
    std::string hex;
    char pair[3];
    for (UCHAR byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(byte));
        hex += pair;
    }
    return hex;
}

}  // namespace platform
