#pragma once
// Every useful match at each position: the input's positions within the dictionary are kept in
// binary search trees ordered by their following bytes (one tree per hash of 3 bytes), so one
// walk from the root finds, for each length, a nearest earlier position with that many equal
// bytes, and re-roots the tree at the new position. Memory: the window and two entries per
// position of twice the dictionary, fixed by the dictionary size.
#include <cstdint>
#include <memory>

#include "lzh/core/byte_source.h"
#include "lzh/encoder/input_window.h"

namespace lzh {

struct FoundMatch {
    uint16_t length;          // 3 to 256
    uint16_t distanceMinus1;  // 0 to dictionary size - 1
};

class TreeMatchFinder {
  public:
    static constexpr int kMinMatch = 3;
    static constexpr int kMaxMatch = 256;

    // maxSteps: nodes visited at most per position.
    TreeMatchFinder(ByteSource& input, int dictionaryBits, int maxSteps);
    TreeMatchFinder(const TreeMatchFinder&) = delete;
    TreeMatchFinder& operator=(const TreeMatchFinder&) = delete;

    // Makes at least kMaxMatch bytes ahead available, or all that is left. False on a read error.
    bool Fill() { return m_window.Fill(); }
    bool AtEnd() const { return m_window.AtEnd(); }
    uint8_t Current() const { return *m_window.At(m_window.Position()); }
    // Writes the matches at the position, each longer than the one before (at most
    // kMaxMatch - kMinMatch + 1), enters the position and moves past it. Returns their count.
    int FindAndAdvance(FoundMatch* matches) { return Insert(matches); }
    // Enters the position and moves past it without reporting matches.
    void SkipAndAdvance() { Insert(nullptr); }
    uint64_t BytesRead() const { return m_window.BytesRead(); }
    uint16_t Crc() const { return m_window.Crc(); }

  private:
    int Insert(FoundMatch* matches);

    const uint32_t m_dictionarySize;
    const uint32_t m_slotMask;  // nodes live in 2 × dictionary slots: reuse is never reachable
    const int m_maxSteps;
    InputWindow m_window;
    std::unique_ptr<uint32_t[]> m_head;  // root of each hash's tree: position + 1, 0 for none
    std::unique_ptr<uint32_t[]> m_son;   // per slot: smaller and greater subtrees (position + 1)
};

}  // namespace lzh
