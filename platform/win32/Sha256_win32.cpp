// SHA-256 over the system's CNG (BCrypt), loaded from System32 at the first use: bcrypt is
// no KnownDLL, so importing it would load a copy planted beside the program.
#include <cstdio>

#include "platform/Sha256.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32.h"
// After the Windows header, which it needs.
#include <bcrypt.h>

namespace platform {

namespace {

// The types come from the header through decltype, which does not evaluate its operand and so
// creates no import of the functions.
struct BcryptCalls {
    decltype(&BCryptOpenAlgorithmProvider) openAlgorithmProvider;
    decltype(&BCryptCreateHash) createHash;
    decltype(&BCryptHashData) hashData;
    decltype(&BCryptFinishHash) finishHash;
    decltype(&BCryptDestroyHash) destroyHash;
    decltype(&BCryptCloseAlgorithmProvider) closeAlgorithmProvider;

    // One missing function makes the whole set unusable, so no caller has to test single pointers.
    bool Complete() const {
        return openAlgorithmProvider != nullptr && createHash != nullptr && hashData != nullptr &&
               finishHash != nullptr && destroyHash != nullptr && closeAlgorithmProvider != nullptr;
    }
};

template <typename Call>
Call Bcrypt(const char* name) {
    return win32::SystemProcedure<Call>(L"bcrypt.dll", name);
}

const BcryptCalls& Calls() {
    // Filled once, at the first call; a lookup that failed is not tried again in this process.
    static const BcryptCalls calls{
        Bcrypt<decltype(&BCryptOpenAlgorithmProvider)>("BCryptOpenAlgorithmProvider"),
        Bcrypt<decltype(&BCryptCreateHash)>("BCryptCreateHash"),
        Bcrypt<decltype(&BCryptHashData)>("BCryptHashData"),
        Bcrypt<decltype(&BCryptFinishHash)>("BCryptFinishHash"),
        Bcrypt<decltype(&BCryptDestroyHash)>("BCryptDestroyHash"),
        Bcrypt<decltype(&BCryptCloseAlgorithmProvider)>("BCryptCloseAlgorithmProvider")};
    return calls;
}

}  // namespace

// While ok is true the hash accepts data and can be finished. The handles stay null until they are
// opened, which tells the destructor what to release.
struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    bool ok = false;
};

// Without bcrypt the digest comes out empty, as for any other failure of the implementation.
Sha256::Sha256() : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    const BcryptCalls& calls = Calls();
    // The order matters: no pointer is called before Complete has checked them, and the hash needs
    // the opened algorithm. A status of zero or above is success.
    s.ok = calls.Complete() && calls.openAlgorithmProvider(&s.algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) >= 0 &&
           calls.createHash(s.algorithm, &s.hash, nullptr, 0, nullptr, 0, 0) >= 0;
}

Sha256::~Sha256() {
    // The hash goes before the algorithm it was created from. A handle that is not null implies
    // that Complete held, so the pointers can be called.
    if (m_state->hash != nullptr) Calls().destroyHash(m_state->hash);
    if (m_state->algorithm != nullptr) Calls().closeAlgorithmProvider(m_state->algorithm, 0);
}

void Sha256::Update(const void* data, std::size_t count) {
    // BCryptHashData takes a pointer to non-const data although it only reads it.
    auto* bytes = static_cast<UCHAR*>(const_cast<void*>(data));
    while (m_state->ok && count > 0) {
        // The count is a 32-bit ULONG, so the data goes in pieces of at most 1 GiB; the digest
        // does not depend on how it is divided.
        const ULONG piece = count > 0x40000000u ? 0x40000000u : static_cast<ULONG>(count);
        // After a failure this loop and later updates do nothing, and HexDigest returns an empty
        // text.
        m_state->ok = Calls().hashData(m_state->hash, bytes, piece, 0) >= 0;
        bytes += piece;
        count -= piece;
    }
}

std::string Sha256::HexDigest() {
    UCHAR digest[32];
    if (!m_state->ok || Calls().finishHash(m_state->hash, digest, sizeof digest, 0) < 0) return std::string();
    // A finished hash takes no more data, so a second HexDigest comes out empty.
    m_state->ok = false;
    std::string hex;
    char pair[3];
    for (UCHAR byte : digest) {
        // Two digits with a leading zero, so 10 becomes "0a" and the 32 bytes give 64 characters.
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned>(byte));
        hex += pair;
    }
    return hex;
}

}  // namespace platform
