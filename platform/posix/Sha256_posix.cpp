// SHA-256 over OpenSSL's libcrypto.
#include <openssl/evp.h>

#include <cstdio>

#include "platform/Sha256.h"

namespace platform {

struct Sha256::State {
    EVP_MD_CTX* context = nullptr;
    // True while the context takes data; false after the first failure and once the digest is out.
    bool ok = false;
};

// A failed set-up does not throw; it shows later as an empty digest.
Sha256::Sha256() : m_state(std::make_unique<State>()) {
    m_state->context = EVP_MD_CTX_new();
    m_state->ok = m_state->context != nullptr && EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr) == 1;
}

Sha256::~Sha256() { EVP_MD_CTX_free(m_state->context); }

void Sha256::Update(const void* data, std::size_t count) {
    if (m_state->ok) m_state->ok = EVP_DigestUpdate(m_state->context, data, count) == 1;
}

std::string Sha256::HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!m_state->ok || EVP_DigestFinal_ex(m_state->context, digest, &length) != 1) return std::string();
    // The context is finished, so a later Update does nothing and a second HexDigest returns
    // empty.
    m_state->ok = false;
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        // Two lowercase digits per byte: 32 bytes give 64 characters.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace platform
