#include "lzh/encoder/match_finder.h"

#include <cstring>

#include "lzh/core/crc16.h"

namespace lzh {
namespace {

constexpr int kHashBits = 16;
constexpr uint32_t kReadAhead = 1 << 17;  // bytes read at once past the dictionary
constexpr uint32_t kSlack = 8;            // zero bytes after the end for word compares

// Bytes equal at both places, at most maxLength, compared 8 at a time (the window has slack).
int MatchLength(const uint8_t* here, const uint8_t* there, int maxLength) {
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

}  // namespace

MatchFinder::MatchFinder(ByteSource& input, int dictionaryBits, int maxChain)
    : m_input(input),
      m_dictionarySize(uint32_t{1} << dictionaryBits),
      m_maxChain(maxChain),
      m_windowSize(m_dictionarySize + kReadAhead + kMaxMatch),
      m_window(new uint8_t[m_windowSize + kSlack]()),
      m_head3(new uint32_t[size_t{1} << kHashBits]()),
      m_head(new uint32_t[size_t{1} << kHashBits]()),
      m_prev(new uint32_t[m_dictionarySize]()) {}

uint32_t MatchFinder::Hash3(uint32_t pos) const {
    const uint8_t* p = &m_window[pos - m_base];
    uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
}

uint32_t MatchFinder::Hash4(uint32_t pos) const {
    uint32_t v;
    std::memcpy(&v, &m_window[pos - m_base], 4);
    return (v * 2246822519u) >> (32 - kHashBits);
}

bool MatchFinder::Fill() {
    if (m_inputDone || m_end - m_pos >= static_cast<uint32_t>(kMaxMatch)) return true;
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

int MatchFinder::FindMatch(int minLength, uint32_t& distance) const {
    uint32_t available = m_end - m_pos;
    if (available < static_cast<uint32_t>(kMinMatch)) return 0;
    int maxLength =
        available < static_cast<uint32_t>(kMaxMatch) ? static_cast<int>(available) : kMaxMatch;
    if (minLength >= maxLength) return 0;
    const uint8_t* here = &m_window[m_pos - m_base];
    int best = minLength < kMinMatch - 1 ? kMinMatch - 1 : minLength;
    // A 3-byte match only at the latest position with those bytes; longer ones along the chain.
    uint32_t near = m_head3[Hash3(m_pos)];
    if (near != 0 && best < kMinMatch) {
        uint32_t pos = near - 1;
        if (m_pos - pos <= m_dictionarySize && pos >= m_base) {
            int len = MatchLength(here, &m_window[pos - m_base], maxLength);
            if (len > best) {
                best = len;
                distance = m_pos - pos;
            }
        }
    }
    uint32_t candidate = m_head[Hash4(m_pos)];
    for (int chain = m_maxChain; candidate != 0 && chain > 0; --chain) {
        uint32_t pos = candidate - 1;
        if (m_pos - pos > m_dictionarySize || pos < m_base) break;
        const uint8_t* there = &m_window[pos - m_base];
        // The byte that would make this match longer than the best is tested first.
        if (there[best] == here[best] && there[0] == here[0]) {
            int len = MatchLength(here, there, maxLength);
            if (len > best) {
                best = len;
                distance = m_pos - pos;
                if (len == maxLength) break;
            }
        }
        uint32_t earlier = m_prev[pos & (m_dictionarySize - 1)];
        if (earlier >= candidate) break;  // a slot already reused for a later position
        candidate = earlier;
    }
    return best > (minLength < kMinMatch - 1 ? kMinMatch - 1 : minLength) ? best : 0;
}

void MatchFinder::Advance() {
    if (m_end - m_pos >= static_cast<uint32_t>(kMinMatch)) {
        m_head3[Hash3(m_pos)] = m_pos + 1;
        uint32_t h = Hash4(m_pos);
        m_prev[m_pos & (m_dictionarySize - 1)] = m_head[h];
        m_head[h] = m_pos + 1;
    }
    ++m_pos;
}

}  // namespace lzh
