#include "lzh/core/crc16.h"

namespace lzh {
namespace {

// Eight tables: the CRC of 8 bytes is folded at once, which keeps checking as fast as decoding.
struct Crc16Tables {
    uint16_t t[8][256];
    Crc16Tables() {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001u : c >> 1;
            t[0][i] = static_cast<uint16_t>(c);
        }
        for (unsigned i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k)
                t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    }
};

const Crc16Tables& Tables() {
    static const Crc16Tables tables;
    return tables;
}

}  // namespace

uint16_t UpdateCrc16(uint16_t crc, const uint8_t* p, size_t size) {
    const auto& t = Tables().t;
    unsigned c = crc;
    while (size >= 8) {
        c ^= p[0] | (p[1] << 8);
        c = t[7][c & 0xFF] ^ t[6][c >> 8] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^
            t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        size -= 8;
    }
    while (size--) c = (c >> 8) ^ t[0][(c ^ *p++) & 0xFF];
    return static_cast<uint16_t>(c);
}

}  // namespace lzh
