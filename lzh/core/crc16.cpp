#include "lzh/core/crc16.h"

namespace lzh {
namespace {

// Sixteen tables: the CRC of 16 bytes is folded at once, which keeps checking far faster than
// decoding. Made when the program starts: a table made at first use would need a thread-safe
// guard, as the extraction runs on a thread of its own, and one made by the compiler would take
// 8 KB of the program file.
struct Crc16Tables {
    uint16_t t[16][256];
    Crc16Tables() {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
            t[0][i] = static_cast<uint16_t>(c);
        }
        for (unsigned i = 0; i < 256; ++i)
            for (int k = 1; k < 16; ++k)
                t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    }
};

const Crc16Tables kTables;

}  // namespace

uint16_t UpdateCrc16(uint16_t crc, const uint8_t* p, size_t size) {
    const auto& t = kTables.t;
    unsigned c = crc;
    while (size >= 16) {
        c ^= p[0] | (p[1] << 8);
        c = t[15][c & 0xFF] ^ t[14][c >> 8] ^ t[13][p[2]] ^ t[12][p[3]] ^ t[11][p[4]] ^
            t[10][p[5]] ^ t[9][p[6]] ^ t[8][p[7]] ^ t[7][p[8]] ^ t[6][p[9]] ^ t[5][p[10]] ^
            t[4][p[11]] ^ t[3][p[12]] ^ t[2][p[13]] ^ t[1][p[14]] ^ t[0][p[15]];
        p += 16;
        size -= 16;
    }
    while (size--) c = (c >> 8) ^ t[0][(c ^ *p++) & 0xFF];
    return static_cast<uint16_t>(c);
}

}  // namespace lzh
