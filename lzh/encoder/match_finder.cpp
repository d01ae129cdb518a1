/*
 * Finds LZ matches in an InputWindow using two tables indexed by 16-bit hashes of the next 3 and
 * next 4 bytes, plus a chain array indexed by position modulo the dictionary size. Every stored
 * position is kept plus one, so 0 means an empty slot. FindMatch only reads these tables. Advance
 * enters the current position and then moves the window, so a search at a position never sees that
 * position itself. A chain is followed only while the candidate stays within the dictionary
 * distance and inside the bytes the window still keeps.
 */
#include "lzh/encoder/match_finder.h"

#include <cstring>

namespace lzh {
namespace {

constexpr int kHashBits = 16;

}  // namespace

MatchFinder::MatchFinder(ByteSource& input, int dictionaryBits, int maxChain)
    : m_dictionarySize(uint32_t{1} << dictionaryBits),
      m_maxChain(maxChain),
      m_window(input, m_dictionarySize, kMaxMatch),
      m_head3(new uint32_t[size_t{1} << kHashBits]()),
      m_head(new uint32_t[size_t{1} << kHashBits]()),
      m_prev(new uint32_t[m_dictionarySize]()) {}

uint32_t MatchFinder::Hash3(uint32_t pos) const {
    const uint8_t* p = m_window.At(pos);
    uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
}

uint32_t MatchFinder::Hash4(uint32_t pos) const {
    uint32_t v;
    // Four bytes are read while Advance checks only for three, so the fourth may lie past the end;
    // the window's zeroed slack keeps that read inside the buffer.
    std::memcpy(&v, m_window.At(pos), 4);
    return (v * 2246822519u) >> (32 - kHashBits);
}

int MatchFinder::FindMatch(int minLength, uint32_t& distance) const {
    const uint32_t position = m_window.Position();
    const uint32_t base = m_window.Base();
    uint32_t available = m_window.Available();
    // Fewer than kMinMatch bytes left cannot hold any match.
    if (available < static_cast<uint32_t>(kMinMatch)) return 0;
    int maxLength =
        available < static_cast<uint32_t>(kMaxMatch) ? static_cast<int>(available) : kMaxMatch;
    if (minLength >= maxLength) return 0;
    const uint8_t* here = m_window.At(position);
    // best starts at the bar a match must beat, never below 2, so only matches of 3 or more are
    // kept. For example, minLength 0 gives best 2, and minLength 5 gives best 5, so only lengths 6
    // and up count.
    int best = minLength < kMinMatch - 1 ? kMinMatch - 1 : minLength;
    // A 3-byte match only at the latest position with those bytes; longer ones along the chain.
    uint32_t near = m_head3[Hash3(position)];
    // The 3-byte table is tried only when no longer minimum is asked for, though CommonLength may
    // still find more than 3 bytes there.
    if (near != 0 && best < kMinMatch) {
        uint32_t pos = near - 1;
        // The subtraction is unsigned, and pos >= base ensures the candidate's bytes are still
        // held by the window.
        if (position - pos <= m_dictionarySize && pos >= base) {
            int len = CommonLength(here, m_window.At(pos), maxLength);
            if (len > best) {
                best = len;
                distance = position - pos;
            }
        }
    }
    uint32_t candidate = m_head[Hash4(position)];
    for (int chain = m_maxChain; candidate != 0 && chain > 0; --chain) {
        uint32_t pos = candidate - 1;
        if (position - pos > m_dictionarySize || pos < base) break;
        const uint8_t* there = m_window.At(pos);
        // The byte that would make this match longer than the best is tested first.
        if (there[best] == here[best] && there[0] == here[0]) {
            int len = CommonLength(here, there, maxLength);
            if (len > best) {
                best = len;
                distance = position - pos;
                if (len == maxLength) break;
            }
        }
        // The dictionary size is a power of two, so the mask gives the ring slot of pos.
        uint32_t earlier = m_prev[pos & (m_dictionarySize - 1)];
        if (earlier >= candidate) break;  // a slot already reused for a later position
        candidate = earlier;
    }
    // distance is written only when best rises above the starting bar, so a 0 result leaves it
    // unchanged.
    return best > (minLength < kMinMatch - 1 ? kMinMatch - 1 : minLength) ? best : 0;
}

void MatchFinder::Advance() {
    const uint32_t position = m_window.Position();
    if (m_window.Available() >= static_cast<uint32_t>(kMinMatch)) {
        m_head3[Hash3(position)] = position + 1;
        uint32_t h = Hash4(position);
        // The old head is saved as the new position's predecessor, so each chain runs from newest
        // to oldest.
        m_prev[position & (m_dictionarySize - 1)] = m_head[h];
        m_head[h] = position + 1;
    }
    m_window.Advance();
}

}  // namespace lzh
