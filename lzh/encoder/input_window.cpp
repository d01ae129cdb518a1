#include "lzh/encoder/input_window.h"

#include <cstring>

#include "lzh/core/crc16.h"

namespace lzh {
namespace {

constexpr uint32_t kReadAhead = 1 << 17;  // bytes read at once past the dictionary

}  // namespace

InputWindow::InputWindow(ByteSource& input, uint32_t dictionarySize, uint32_t lookahead)
    : m_input(input),
      m_dictionarySize(dictionarySize),
      m_lookahead(lookahead),
      m_windowSize(dictionarySize + kReadAhead + lookahead),
      m_window(new uint8_t[m_windowSize + kSlack]()) {}

bool InputWindow::Fill() {
    if (m_inputDone || m_end - m_pos >= m_lookahead) return true;
    // Keep the dictionary behind the position; the rest of the window takes new input.
    uint32_t keepFrom = m_pos > m_base + m_dictionarySize ? m_pos - m_dictionarySize : m_base;
    std::memmove(m_window.get(), &m_window[keepFrom - m_base], m_end - keepFrom);
    m_base = keepFrom;
    while (!m_inputDone && m_end - m_base < m_windowSize) {
        uint8_t* at = &m_window[m_end - m_base];
        long got = m_input.Read(at, m_windowSize - (m_end - m_base));
        if (got < 0) return false;
        if (got == 0) {
            m_inputDone = true;
            break;
        }
        // Positions are 32-bit; an input of 4 GiB or more is refused by the caller's check of
        // BytesRead, so reading stops there rather than wrapping.
        if (m_totalRead + static_cast<uint64_t>(got) >= (uint64_t{1} << 32)) {
            m_totalRead += static_cast<uint64_t>(got);
            m_inputDone = true;
            return true;
        }
        m_crc = UpdateCrc16(m_crc, at, static_cast<size_t>(got));
        m_end += static_cast<uint32_t>(got);
        m_totalRead += static_cast<uint64_t>(got);
    }
    std::memset(&m_window[m_end - m_base], 0, kSlack);
    return true;
}

int CommonLength(const uint8_t* here, const uint8_t* there, int maxLength) {
    int len = 0;
    while (len < maxLength) {
        uint64_t a, b;
        std::memcpy(&a, here + len, 8);
        std::memcpy(&b, there + len, 8);
        uint64_t diff = a ^ b;
        if (diff) {
            len += __builtin_ctzll(diff) >> 3;
            break;
        }
        len += 8;
    }
    return len > maxLength ? maxLength : len;
}

}  // namespace lzh
