#pragma once
// The input seen through a sliding window, with hash chains of 4-byte sequences to find the
// longest earlier match within the dictionary, and the latest position of each 3-byte sequence
// for matches of 3 bytes (chaining on 4 bytes skips the many candidates that share only 3).
// Memory: the window (dictionary plus read-ahead) and three tables, fixed by the dictionary
// size.
#include <cstdint>
#include <memory>

#include "lzh/core/byte_source.h"

namespace lzh {

class MatchFinder {
  public:
    static constexpr int kMinMatch = 3;
    static constexpr int kMaxMatch = 256;

    MatchFinder(ByteSource& input, int dictionaryBits, int maxChain);
    MatchFinder(const MatchFinder&) = delete;
    MatchFinder& operator=(const MatchFinder&) = delete;

    // Makes at least kMaxMatch bytes ahead of the position available, or all that is left.
    // False on a read error.
    bool Fill();
    // Bytes from the position to the end of what has been read.
    uint32_t Available() const { return m_end - m_pos; }
    bool AtEnd() const { return m_pos == m_end && m_inputDone; }
    uint8_t Current() const { return m_window[m_pos - m_base]; }
    // The longest match at the position no shorter than minLength (0 when none), and its
    // distance. Chains are searched at most maxChain steps.
    int FindMatch(int minLength, uint32_t& distance) const;
    // Enters the position into the hash chains (when 3 bytes follow) and moves past it.
    void Advance();
    // The bytes read so far and their CRC-16.
    uint64_t BytesRead() const { return m_totalRead; }
    uint16_t Crc() const { return m_crc; }

  private:
    uint32_t Hash3(uint32_t pos) const;
    uint32_t Hash4(uint32_t pos) const;

    ByteSource& m_input;
    const uint32_t m_dictionarySize;
    const int m_maxChain;
    const uint32_t m_windowSize;
    std::unique_ptr<uint8_t[]> m_window;  // bytes of positions [m_base, m_end)
    std::unique_ptr<uint32_t[]> m_head3;  // last position + 1 of each 3-byte hash, 0 for none
    std::unique_ptr<uint32_t[]> m_head;   // last position + 1 of each 4-byte hash, 0 for none
    std::unique_ptr<uint32_t[]> m_prev;   // earlier position + 1 of the same 4-byte hash
    uint32_t m_base = 0;
    uint32_t m_pos = 0;
    uint32_t m_end = 0;
    bool m_inputDone = false;
    uint64_t m_totalRead = 0;
    uint16_t m_crc = 0;
};

}  // namespace lzh
