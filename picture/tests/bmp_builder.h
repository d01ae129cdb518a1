#pragma once
// Builds bitmap files byte by byte for tests, with every header field under the test's control.
#include <cstdint>
#include <string>
#include <vector>

namespace picture_testing {

struct BmpFile {
    std::string type = "BM";
    uint32_t headerSize = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    uint32_t usedColours = 0;
    // Bytes of a header longer than 40, after the first 40 (masks, colour space...).
    std::vector<uint8_t> headerTail;
    // Colour table (and colour masks before it), as they stand in the file.
    std::vector<uint8_t> table;
    // Bytes between the table and the pixel bits.
    std::vector<uint8_t> gap;
    std::vector<uint8_t> bits;
    // Pixel data offset of the file header; -1 writes where the bits really start.
    int64_t pixelDataOffset = -1;
};

inline void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

inline std::vector<uint8_t> BuildBmp(const BmpFile& f) {
    const uint32_t bitsStart = static_cast<uint32_t>(14 + 40 + f.headerTail.size() +
                                                     f.table.size() + f.gap.size());
    std::vector<uint8_t> out(f.type.begin(), f.type.end());
    out.resize(2, 0);
    PutU32(out, static_cast<uint32_t>(bitsStart + f.bits.size()));
    PutU32(out, 0);
    PutU32(out, f.pixelDataOffset < 0 ? bitsStart : static_cast<uint32_t>(f.pixelDataOffset));
    PutU32(out, f.headerSize);
    PutU32(out, static_cast<uint32_t>(f.width));
    PutU32(out, static_cast<uint32_t>(f.height));
    PutU16(out, 1);
    PutU16(out, f.bitCount);
    PutU32(out, f.compression);
    PutU32(out, f.imageSize);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, f.usedColours);
    PutU32(out, 0);
    out.insert(out.end(), f.headerTail.begin(), f.headerTail.end());
    out.insert(out.end(), f.table.begin(), f.table.end());
    out.insert(out.end(), f.gap.begin(), f.gap.end());
    out.insert(out.end(), f.bits.begin(), f.bits.end());
    return out;
}

// `count` bytes counting up from `first`, so that misplaced bytes show.
inline std::vector<uint8_t> Sequence(size_t count, uint8_t first = 1) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

// A colour table of `entries` blue, green, red, reserved quads, all different.
inline std::vector<uint8_t> ColourTable(size_t entries) { return Sequence(4 * entries, 100); }

inline std::string AsString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace picture_testing
