#pragma once
// Most-significant-bit-first bit output, collected in a buffer that goes to a sink when full.
#include <cstdint>

#include "lzh/core/byte_source.h"

namespace lzh {

class BitWriter {
  public:
    explicit BitWriter(ByteSink& sink) : m_sink(sink) {}
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;

    // n from 0 to 32; value holds no bits above n.
    void Put(uint32_t value, int n) {
        m_bits = (m_bits << n) | value;
        m_count += n;
        if (m_count >= 32) {
            m_count -= 32;
            uint32_t word = static_cast<uint32_t>(m_bits >> m_count);
            m_buffer[m_used++] = static_cast<uint8_t>(word >> 24);
            m_buffer[m_used++] = static_cast<uint8_t>(word >> 16);
            m_buffer[m_used++] = static_cast<uint8_t>(word >> 8);
            m_buffer[m_used++] = static_cast<uint8_t>(word);
            if (m_used > kBufferSize - 4) Drain();
        }
    }
    // Pads the last byte with zero bits and hands everything to the sink.
    bool Finish() {
        while (m_count > 0) {
            int take = m_count >= 8 ? 8 : m_count;
            m_buffer[m_used++] = static_cast<uint8_t>((m_bits >> (m_count - take)) << (8 - take));
            m_count -= take;
            if (m_used == kBufferSize) Drain();
        }
        Drain();
        return m_ok;
    }
    uint64_t BytesWritten() const { return m_written + m_used + (m_count + 7) / 8; }

  private:
    void Drain() {
        if (m_used && m_ok) m_ok = m_sink.Write(m_buffer, m_used);
        m_written += m_used;
        m_used = 0;
    }

    static constexpr size_t kBufferSize = 1 << 16;
    ByteSink& m_sink;
    uint64_t m_bits = 0;
    int m_count = 0;
    uint8_t m_buffer[kBufferSize];
    size_t m_used = 0;
    uint64_t m_written = 0;
    bool m_ok = true;
};

}  // namespace lzh
