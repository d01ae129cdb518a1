/*
 * Writes each digest byte as two lower-case hex digits, high nibble first, so 0xA5 gives "a5".
 * Sha256Hex hashes one buffer in a single Update, which gives 64 zeros when the hash failed.
 */
#include "digest/sha256.h"

std::string ToHex(const Sha256Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (std::uint8_t byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

std::string Sha256Hex(const void* data, std::size_t size) {
    Sha256 hash;
    hash.Update(data, size);
    return ToHex(hash.Final());
}
