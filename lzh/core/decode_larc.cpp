// The LArc methods. Both address their window by absolute position in a ring that starts a
// little before its end; here a position becomes a distance back from the write position.
//  lzs: 2 KiB ring of spaces; a 1 bit then a literal byte, or a 0 bit, an 11-bit position and
//       a 4-bit length (2 to 17).
//  lz5: 4 KiB ring with a fixed initial pattern; a flag byte for eight commands (low bit
//       first), 1 = literal byte, 0 = two bytes holding a 12-bit position and a length 3 to 18.
#include "lzh/core/decoders.h"

namespace lzh {
namespace {

// Writes the ring's initial content into the history so that ring position p, seen from the
// first write position start, lies ringSize - ((p - start) mod ringSize) bytes back.
void PlaceRing(OutputWindow& window, const uint8_t* ring, size_t ringSize, size_t start) {
    uint8_t* history = window.HistoryEnd() - ringSize;
    for (size_t k = 0; k < ringSize; ++k) history[k] = ring[(start + k) % ringSize];
}

// LArc's lz5 ring before the first byte: 13 copies of every byte value, all values up, all
// values down, 128 zeros, 110 spaces, 18 zeros.
struct Lz5InitialRing {
    uint8_t bytes[4096];
    Lz5InitialRing() {
        size_t p = 0;
        for (int v = 0; v < 256; ++v)
            for (int k = 0; k < 13; ++k) bytes[p++] = static_cast<uint8_t>(v);
        for (int v = 0; v < 256; ++v) bytes[p++] = static_cast<uint8_t>(v);
        for (int v = 255; v >= 0; --v) bytes[p++] = static_cast<uint8_t>(v);
        for (int k = 0; k < 128; ++k) bytes[p++] = 0;
        for (int k = 0; k < 110; ++k) bytes[p++] = ' ';
        for (int k = 0; k < 18; ++k) bytes[p++] = 0;
    }
};

// Made when the program starts, so that no first use has to be guarded against another thread.
const Lz5InitialRing kInitialRing;

size_t DistanceOf(size_t position, size_t writePosition, size_t ringSize) {
    size_t dist = (writePosition - position) & (ringSize - 1);
    return dist == 0 ? ringSize : dist;
}

}  // namespace

// Writes a match of `len` bytes copied from `dist` bytes back, cut at the limit when the member
// ends there. Byte by byte: a distance shorter than the length repeats the bytes just written.
inline uint8_t* CopyMatch(uint8_t* out, const uint8_t* limit, bool clip, size_t dist,
                          size_t len) {
    if (clip && len > static_cast<size_t>(limit - out)) len = static_cast<size_t>(limit - out);
    const uint8_t* src = out - dist;
    for (size_t i = 0; i < len; ++i) out[i] = src[i];
    return out + len;
}

Status DecodeLzs(MemberInput& in, OutputWindow& window) {
    const size_t kRing = 2048;
    window.FillHistory(' ', kRing);
    size_t ringPos = kRing - 17;
    while (!window.Done()) {
        uint8_t* out = window.Position();
        uint8_t* const limit = window.Limit();
        const bool clip = window.MemberEndsAtLimit();
        while (out < limit) {
            in.Refill();
            if (in.Peek(1)) {
                *out++ = static_cast<uint8_t>(in.Peek(9));
                in.Skip(9);
                ++ringPos;
                continue;
            }
            size_t position = (in.Peek(12) & 0x7FF);
            size_t len = (in.Peek(16) & 0xF) + 2;
            in.Skip(16);
            size_t dist = DistanceOf(position, ringPos, kRing);
            ringPos += len;
            out = CopyMatch(out, limit, clip, dist, len);
        }
        if (!window.Advance(out)) return Status::WriteError;
        if (in.InputStatus() != Status::Ok) return in.InputStatus();
    }
    return in.InputStatus();
}

Status DecodeLz5(MemberInput& in, OutputWindow& window) {
    const size_t kRing = 4096;
    size_t ringPos = kRing - 18;
    PlaceRing(window, kInitialRing.bytes, kRing, ringPos);
    unsigned flags = 0;  // the current flag byte, with a marker bit above the unused flags
    while (!window.Done()) {
        uint8_t* out = window.Position();
        uint8_t* const limit = window.Limit();
        const bool clip = window.MemberEndsAtLimit();
        while (out < limit) {
            if (flags <= 1) {
                uint8_t b;
                if (!in.Byte(b)) break;
                flags = 0x100u | b;
            }
            bool literal = flags & 1;
            flags >>= 1;
            if (literal) {
                uint8_t b;
                if (!in.Byte(b)) break;
                *out++ = b;
                ++ringPos;
                continue;
            }
            uint8_t lo, hi;
            if (!in.Byte(lo) || !in.Byte(hi)) break;
            size_t position = lo | ((hi & 0xF0u) << 4);
            size_t len = (hi & 0x0Fu) + 3;
            size_t dist = DistanceOf(position, ringPos, kRing);
            ringPos += len;
            out = CopyMatch(out, limit, clip, dist, len);
        }
        if (!window.Advance(out)) return Status::WriteError;
        if (in.InputStatus() != Status::Ok) return in.InputStatus();
    }
    return in.InputStatus();
}

}  // namespace lzh
