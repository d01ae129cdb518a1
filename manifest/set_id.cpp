/*
 * Makes a set id from 16 random bytes spelled as 32 lower-case hexadecimal digits, high half of
 * each byte first. The bytes come from BCryptGenRandom on Windows, and elsewhere from getrandom
 * with /dev/urandom as a fallback.
 */
#include "manifest/set_id.h"

#include <cstdint>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#include <bcrypt.h>
#else
#include <sys/random.h>
#endif

namespace manifest {

namespace {

bool RandomBytes(uint8_t* bytes, std::size_t count) {
#ifdef _WIN32
    return BCryptGenRandom(nullptr, bytes, static_cast<ULONG>(count),
                           BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
#else
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = getrandom(bytes + done, count - done, 0);
        // getrandom may return fewer bytes than asked, so it is called again until all arrive; an
        // error or zero ends the loop.
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done == count) return true;
    // A kernel without getrandom: its device gives the same bits.
    std::FILE* device = std::fopen("/dev/urandom", "rb");
    if (!device) return false;
    // The fallback reads all count bytes again, replacing any partial getrandom output.
    const bool ok = std::fread(bytes, 1, count, device) == count;
    std::fclose(device);
    return ok;
#endif
}

}  // namespace

bool NewSetId(std::string& id) {
    uint8_t bytes[16];
    // Cleared first, so a failed call leaves the id empty.
    id.clear();
    if (!RandomBytes(bytes, sizeof bytes)) return false;
    static const char digits[] = "0123456789abcdef";
    for (uint8_t byte : bytes) {
        // Byte 0x3C gives "3c".
        id += digits[byte >> 4];
        id += digits[byte & 15];
    }
    return true;
}

}  // namespace manifest
