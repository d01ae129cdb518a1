#pragma once
// The compressed bytes of one member: exactly its packed size is taken from the source, in
// chunks, and read as bytes or as a most-significant-bit-first bit stream. Past the end it
// yields zero bits and remembers that the decoder asked for more than the member holds.
#include <cstdint>
#include <cstring>

#include "lzh/core/byte_source.h"
#include "lzh/core/status.h"

namespace lzh {

class MemberInput {
  public:
    MemberInput(ByteSource& source, uint64_t packedSize) : m_source(source), m_left(packedSize) {}
    MemberInput(const MemberInput&) = delete;
    MemberInput& operator=(const MemberInput&) = delete;

    // Ensures at least 56 bits are buffered.
    void Refill() {
        if (m_count >= 56) return;
        if (m_end - m_pos >= 8) {
            uint64_t v = LoadBigEndian64(m_buffer + m_pos);
            m_bits |= v >> m_count;
            m_pos += (63 - m_count) >> 3;
            m_count |= 56;
            return;
        }
        RefillSlow();
    }
    // n from 1 to 32, after Refill.
    uint32_t Peek(int n) const { return static_cast<uint32_t>(m_bits >> (64 - n)); }
    void Skip(int n) {
        m_bits <<= n;
        m_count -= n;
    }
    uint32_t Bits(int n) {
        if (n == 0) return 0;
        Refill();
        uint32_t v = Peek(n);
        Skip(n);
        return v;
    }
    // Byte-oriented reading (lz5); not to be mixed with the bit stream.
    bool Byte(uint8_t& b) {
        if (m_pos == m_end && !FillBuffer()) {
            m_overrun = true;
            return false;
        }
        b = m_buffer[m_pos++];
        return true;
    }

    // Reads and discards whatever the decoder left of the member, so the next header follows.
    Status Finish();
    // Ok, or why the member's input ran short.
    Status InputStatus() const {
        if (m_readError) return Status::ReadError;
        if (m_shortSource) return Status::Truncated;
        if (m_overrun || m_zeroBits > static_cast<uint64_t>(m_count)) return Status::CorruptData;
        return Status::Ok;
    }

    // Copies stored data straight to the caller: up to size bytes, 0 at the end of the member.
    size_t ReadRaw(uint8_t* out, size_t size);

    static uint64_t LoadBigEndian64(const uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
#if defined(__GNUC__)
        return __builtin_bswap64(v);
#else
#error "a big-endian load is needed"
#endif
    }

  private:
    friend class LocalBits;
    void RefillSlow();
    bool FillBuffer();

    static constexpr size_t kBufferSize = 1 << 16;
    ByteSource& m_source;
    uint64_t m_left;  // bytes of the member not yet taken from the source
    uint8_t m_buffer[kBufferSize];
    size_t m_pos = 0;
    size_t m_end = 0;
    uint64_t m_bits = 0;
    int m_count = 0;
    uint64_t m_zeroBits = 0;  // zero bits fed after the end of the member
    bool m_overrun = false;
    bool m_readError = false;
    bool m_shortSource = false;
};

// The bit stream of a MemberInput held in local variables for a decoder's inner loop, where the
// compiler can keep it in registers (every byte the decoder writes could otherwise alias the
// input's fields). Written back by Store and when destroyed.
class LocalBits {
  public:
    explicit LocalBits(MemberInput& in) : m_in(in) { Load(); }
    ~LocalBits() { Store(); }
    LocalBits(const LocalBits&) = delete;
    LocalBits& operator=(const LocalBits&) = delete;

    void Refill() {
        if (m_end - m_pos >= 8) {
            uint64_t v = MemberInput::LoadBigEndian64(m_buffer + m_pos);
            m_bits |= v >> m_count;
            m_pos += (63 - m_count) >> 3;
            m_count |= 56;
            return;
        }
        if (m_count >= 56) return;
        Store();
        m_in.RefillSlow();
        Load();
    }
    uint32_t Peek(int n) const { return static_cast<uint32_t>(m_bits >> (64 - n)); }
    void Skip(int n) {
        m_bits <<= n;
        m_count -= n;
    }
    void Store() {
        m_in.m_bits = m_bits;
        m_in.m_count = m_count;
        m_in.m_pos = m_pos;
    }
    void Load() {
        m_bits = m_in.m_bits;
        m_count = m_in.m_count;
        m_pos = m_in.m_pos;
        m_end = m_in.m_end;
        m_buffer = m_in.m_buffer;
    }

  private:
    MemberInput& m_in;
    uint64_t m_bits;
    int m_count;
    size_t m_pos;
    size_t m_end;
    const uint8_t* m_buffer;
};

}  // namespace lzh
