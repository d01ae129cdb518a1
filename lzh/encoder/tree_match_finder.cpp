/*
 * Finds LZ matches with one binary search tree per 3-byte hash. Insert walks the tree from its
 * newest root outward, records each match longer than all before it, and rebuilds the tree with
 * the current position as the root, splitting the visited nodes into its smaller and greater
 * subtrees. Links in m_son are indexed by position modulo twice the dictionary and hold position +
 * 1, so 0 means no node. Insert advances the window by one on every path.
 */
#include "lzh/encoder/tree_match_finder.h"

namespace lzh {
namespace {

constexpr int kHashBits = 16;

uint32_t Hash3(const uint8_t* p) {
    uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

// m_dictionarySize and m_slotMask must stay declared before m_window and m_son, which use them.
// With dictionaryBits 10 the dictionary is 1024 and the mask 2047, giving 2048 slots of two links
// each. The () zero-fills both tables, so every tree starts empty.
TreeMatchFinder::TreeMatchFinder(ByteSource& input, int dictionaryBits, int maxSteps)
    : m_dictionarySize(uint32_t{1} << dictionaryBits),
      m_slotMask((uint32_t{2} << dictionaryBits) - 1),
      m_maxSteps(maxSteps),
      m_window(input, m_dictionarySize, kMaxMatch),
      m_head(new uint32_t[size_t{1} << kHashBits]()),
      m_son(new uint32_t[size_t{2} * (m_slotMask + 1)]()) {}

int TreeMatchFinder::Insert(FoundMatch* matches) {
    const uint32_t pos = m_window.Position();
    const uint32_t available = m_window.Available();
    // With fewer than 3 bytes left there is nothing to hash, so the position is skipped and never
    // entered in a tree.
    if (available < static_cast<uint32_t>(kMinMatch)) {
        m_window.Advance();
        return 0;
    }
    const int limit = available < static_cast<uint32_t>(kMaxMatch) ? static_cast<int>(available)
                                                                     : kMaxMatch;
    const uint8_t* cur = m_window.At(pos);
    uint32_t& head = m_head[Hash3(cur)];
    uint32_t candidate = head;
    head = pos + 1;
    // The new node's subtrees are built as the walk goes: positions whose bytes sort before
    // ours hang at *smaller, those after at *greater.
    uint32_t* smaller = &m_son[2 * (pos & m_slotMask)];
    uint32_t* greater = smaller + 1;
    int smallerLen = 0, greaterLen = 0;  // bytes known equal on each side
    int best = kMinMatch - 1;
    int found = 0;
    for (int steps = m_maxSteps;; --steps) {
        uint32_t there = candidate - 1;
        if (candidate == 0 || steps == 0 || pos - there > m_dictionarySize) {
            *smaller = *greater = 0;
            break;
        }
        uint32_t* pair = &m_son[2 * (there & m_slotMask)];
        const uint8_t* bytes = m_window.At(there);
        // Every node still ahead in this walk shares at least the smaller known count with cur, so
        // comparing can start there.
        int len = smallerLen < greaterLen ? smallerLen : greaterLen;
        if (bytes[len] == cur[len]) {
            len += CommonLength(cur + len, bytes + len, limit - len);
            if (len > best) {
                best = len;
                if (matches)
                    matches[found++] = {static_cast<uint16_t>(len),
                                        static_cast<uint16_t>(pos - there - 1)};
            }
            if (len == limit) {
                // Equal as far as we look: the older node is replaced by ours.
                *smaller = pair[0];
                *greater = pair[1];
                break;
            }
        }
        if (bytes[len] < cur[len]) {
            *smaller = candidate;
            smaller = pair + 1;
            candidate = *smaller;
            smallerLen = len;
        } else {
            *greater = candidate;
            greater = pair;
            candidate = *greater;
            greaterLen = len;
        }
    }
    m_window.Advance();
    return found;
}

}  // namespace lzh
