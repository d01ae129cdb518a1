#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include "digest/sha256.h"

// One algorithm provider and one hash object per digest; CNG keeps the hash state in a buffer
// of ours whose size the provider tells.
struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    std::unique_ptr<UCHAR[]> object;
    bool ok = false;
};

namespace {
bool Succeeded(NTSTATUS status) { return status >= 0; }
}  // namespace

Sha256::Sha256() : m_state(new State) {
    State& s = *m_state;
    if (!Succeeded(BCryptOpenAlgorithmProvider(&s.algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return;
    DWORD objectSize = 0;
    ULONG written = 0;
    if (!Succeeded(BCryptGetProperty(s.algorithm, BCRYPT_OBJECT_LENGTH,
                                     reinterpret_cast<PUCHAR>(&objectSize), sizeof objectSize,
                                     &written, 0)))
        return;
    s.object.reset(new UCHAR[objectSize]);
    s.ok = Succeeded(
        BCryptCreateHash(s.algorithm, &s.hash, s.object.get(), objectSize, nullptr, 0, 0));
}

Sha256::~Sha256() {
    if (m_state->hash) BCryptDestroyHash(m_state->hash);
    if (m_state->algorithm) BCryptCloseAlgorithmProvider(m_state->algorithm, 0);
}

bool Sha256::Ok() const { return m_state->ok; }

void Sha256::Update(const void* data, std::size_t size) {
    // BCryptHashData takes at most a ULONG at a time.
    const UCHAR* bytes = static_cast<const UCHAR*>(data);
    while (m_state->ok && size != 0) {
        const ULONG piece = size > 0x40000000u ? 0x40000000u : static_cast<ULONG>(size);
        m_state->ok = Succeeded(BCryptHashData(m_state->hash, const_cast<PUCHAR>(bytes), piece, 0));
        bytes += piece;
        size -= piece;
    }
}

Sha256Digest Sha256::Final() {
    Sha256Digest digest{};
    if (!m_state->ok ||
        !Succeeded(BCryptFinishHash(m_state->hash, digest.data(), digest.size(), 0)))
        digest.fill(0);
    m_state->ok = false;
    return digest;
}
