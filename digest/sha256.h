#pragma once
// SHA-256 of bytes, computed by the system's own cryptography: CNG on Windows, libcrypto
// elsewhere. Feed the bytes in any number of pieces, then take the digest once.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // False when the system could not provide the hash; Final then gives all zero bytes, which
    // matches no file, so a check against it fails rather than passes.
    bool Ok() const;
    void Update(const void* data, std::size_t size);
    // The digest of everything given; the object is then spent.
    Sha256Digest Final();

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

// 64 lower-case hexadecimal digits.
std::string ToHex(const Sha256Digest& digest);
std::string Sha256Hex(const void* data, std::size_t size);
