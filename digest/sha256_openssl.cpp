/*
 * Backs Sha256 with an OpenSSL EVP digest context. The object is usable only when the context was
 * created and initialised. Any failed update clears ok. Final gives zeros unless finishing
 * succeeds with exactly 32 bytes, and it then clears ok, so later calls do nothing.
 */
#include <openssl/evp.h>

#include "digest/sha256.h"

struct Sha256::State {
    EVP_MD_CTX* context = nullptr;
    bool ok = false;
};

Sha256::Sha256() : m_state(new State) {
    m_state->context = EVP_MD_CTX_new();
    m_state->ok = m_state->context && EVP_DigestInit_ex(m_state->context, EVP_sha256(), nullptr) == 1;
}

Sha256::~Sha256() { EVP_MD_CTX_free(m_state->context); }

bool Sha256::Ok() const { return m_state->ok; }

void Sha256::Update(const void* data, std::size_t size) {
    if (m_state->ok && size != 0)
        m_state->ok = EVP_DigestUpdate(m_state->context, data, size) == 1;
}

Sha256Digest Sha256::Final() {
    Sha256Digest digest{};
    unsigned int length = 0;
    if (!m_state->ok || EVP_DigestFinal_ex(m_state->context, digest.data(), &length) != 1 ||
        length != digest.size())
        digest.fill(0);
    m_state->ok = false;
    return digest;
}
