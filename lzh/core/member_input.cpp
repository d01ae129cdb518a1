/*
 * Buffers one member's compressed bytes behind MemberInput. FillBuffer compacts and reads no
 * further than the member's remaining bytes, RefillSlow tops up bits near the end, and Finish
 * drains the rest for the next header.
 */
#include "lzh/core/member_input.h"

namespace lzh {

bool MemberInput::FillBuffer() {
    if (m_pos > 0) {
        std::memmove(m_buffer, m_buffer + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
    }
    size_t want = kBufferSize - m_end;
    if (want > m_left) want = static_cast<size_t>(m_left);
    // After a read error or a short read the source is not read again.
    if (want == 0 || m_readError || m_shortSource) return m_end > m_pos;
    long got = m_source.Read(m_buffer + m_end, want);
    if (got < 0) {
        m_readError = true;
        got = 0;
    } else if (static_cast<size_t>(got) < want) {
        m_shortSource = true;
    }
    m_end += static_cast<size_t>(got);
    m_left -= static_cast<uint64_t>(got);
    return m_end > m_pos;
}

void MemberInput::RefillSlow() {
    if (m_end - m_pos < 8) FillBuffer();
    // Ends holding 57 to 64 bits. Past the data zero bytes are fed and counted, and InputStatus
    // reports corruption only if the decoder used some of them.
    while (m_count <= 56) {
        uint64_t byte = 0;
        if (m_pos < m_end) {
            byte = m_buffer[m_pos++];
        } else {
            m_zeroBits += 8;
        }
        m_bits |= byte << (56 - m_count);
        m_count += 8;
    }
}

size_t MemberInput::ReadRaw(uint8_t* out, size_t size) {
    if (m_pos == m_end && !FillBuffer()) return 0;
    size_t n = m_end - m_pos < size ? m_end - m_pos : size;
    std::memcpy(out, m_buffer + m_pos, n);
    m_pos += n;
    return n;
}

Status MemberInput::Finish() {
    while (m_left > 0 && !m_readError && !m_shortSource) {
        // Dropping buffered bytes is safe here, since only the source position matters after
        // Finish.
        m_pos = m_end = 0;
        FillBuffer();
    }
    return InputStatus();
}

}  // namespace lzh
