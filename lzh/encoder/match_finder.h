#pragma once
// The input seen through a sliding window, with hash chains of 4-byte sequences to find the
// longest earlier match within the dictionary, and the latest position of each 3-byte sequence
// for matches of 3 bytes (chaining on 4 bytes skips the many candidates that share only 3).
// Memory: the window (dictionary plus read-ahead) and three tables, fixed by the dictionary
// size. The lazy encoder's finder.
#include <cstdint>
#include <memory>

#include "lzh/core/byte_source.h"
#include "lzh/encoder/input_window.h"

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
    bool Fill() { return m_window.Fill(); }
    // Bytes from the position to the end of what has been read.
    uint32_t Available() const { return m_window.Available(); }
    bool AtEnd() const { return m_window.AtEnd(); }
    uint8_t Current() const { return *m_window.At(m_window.Position()); }
    // The longest match at the position no shorter than minLength (0 when none), and its
    // distance. Chains are searched at most maxChain steps.
    int FindMatch(int minLength, uint32_t& distance) const;
    // Enters the position into the hash chains (when 3 bytes follow) and moves past it.
    void Advance();
    // The bytes read so far and their CRC-16.
    uint64_t BytesRead() const { return m_window.BytesRead(); }
    uint16_t Crc() const { return m_window.Crc(); }

  private:
    uint32_t Hash3(uint32_t pos) const;
    uint32_t Hash4(uint32_t pos) const;

    const uint32_t m_dictionarySize;
    const int m_maxChain;
    InputWindow m_window;
    std::unique_ptr<uint32_t[]> m_head3;  // last position + 1 of each 3-byte hash, 0 for none
    std::unique_ptr<uint32_t[]> m_head;   // last position + 1 of each 4-byte hash, 0 for none
    std::unique_ptr<uint32_t[]> m_prev;   // earlier position + 1 of the same 4-byte hash
};

}  // namespace lzh
