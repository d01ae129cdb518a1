/*
 * Keeps an adaptive Huffman code over 314 symbols as flat arrays, where node n's children are
 * nodes m_child[n] and m_child[n] + 1, and a child index of kNodes or more stands for the leaf of
 * symbol index - kNodes. Frequencies stay in nondecreasing order by node index, with the root
 * last. Update climbs from a symbol's leaf to the root, adding one to each node on the way. Where
 * a count passes a later node's count, it swaps the two subtrees to keep the order. Rebuild halves
 * every count once the root reaches 0x8000. A fixed 64-value distance code is also built once for
 * the lh1 decoder.
 */
#include "lzh/core/lh1_tree.h"

#include <cstring>

namespace lzh {

// Nodes 0..313 start as the leaves, each with count 1. Inner nodes 314..626 each join two
// consecutive nodes: node 314 joins nodes 0 and 1 with count 2, and the last pair, 624 and 625,
// forms the root 626.
Lh1Tree::Lh1Tree() {
    for (int i = 0; i < kSymbols; ++i) {
        m_freq[i] = 1;
        m_child[i] = static_cast<int16_t>(i + kNodes);
        m_parent[i + kNodes] = static_cast<int16_t>(i);
    }
    for (int i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
        m_freq[j] = static_cast<uint16_t>(m_freq[i] + m_freq[i + 1]);
        m_child[j] = static_cast<int16_t>(i);
        m_parent[i] = m_parent[i + 1] = static_cast<int16_t>(j);
    }
    m_freq[kNodes] = 0xFFFF;  // a sentinel above every frequency
    // The root's parent is 0, which is the value Update's climb stops on.
    m_parent[kRoot] = 0;
}

void Lh1Tree::Rebuild() {
    // Collect the leaves with halved frequencies, then rebuild the inner nodes in order.
    int j = 0;
    for (int i = 0; i < kNodes; ++i) {
        if (m_child[i] >= kNodes) {
            // Halving rounds up, so a count of 1 stays 1 and 5 becomes 3; no leaf reaches zero,
            // and the leaves stay in their old relative order.
            m_freq[j] = static_cast<uint16_t>((m_freq[i] + 1) / 2);
            m_child[j] = m_child[i];
            ++j;
        }
    }
    // Each pass joins the next two nodes in order (i and i + 1) and inserts their sum after the
    // last node whose count is not larger, so the array stays sorted as it grows.
    for (int i = 0, k = kSymbols; k < kNodes; i += 2, ++k) {
        uint16_t f = static_cast<uint16_t>(m_freq[i] + m_freq[i + 1]);
        int pos = k - 1;
        while (f < m_freq[pos]) --pos;
        ++pos;
        std::memmove(m_freq + pos + 1, m_freq + pos, sizeof m_freq[0] * (k - pos));
        m_freq[pos] = f;
        std::memmove(m_child + pos + 1, m_child + pos, sizeof m_child[0] * (k - pos));
        m_child[pos] = static_cast<int16_t>(i);
    }
    // Runs only after every node has its final place: a leaf child has one parent entry, an inner
    // child writes the same parent for both of its nodes.
    for (int i = 0; i < kNodes; ++i) {
        int c = m_child[i];
        if (c >= kNodes) {
            m_parent[c] = static_cast<int16_t>(i);
        } else {
            m_parent[c] = m_parent[c + 1] = static_cast<int16_t>(i);
        }
    }
}

void Lh1Tree::Update(int symbol) {
    // Rebuilding before the count is added keeps every sum below 0x10000, so no count wraps.
    if (m_freq[kRoot] == 0x8000) Rebuild();
    int c = m_parent[symbol + kNodes];
    do {
        unsigned k = ++m_freq[c];
        int l = c + 1;
        // Only a count that passes the next node's count breaks the order; an equal one does not.
        if (k > m_freq[l]) {
            // Swap node c with the last node of lower frequency, keeping the order.
            while (k > m_freq[++l]) {
            }
            --l;
            m_freq[c] = m_freq[l];
            m_freq[l] = static_cast<uint16_t>(k);
            // The two nodes swap the subtrees below them, so each moved child, and its sibling
            // when it is an inner pair, must get its parent set anew.
            int i = m_child[c];
            m_parent[i] = static_cast<int16_t>(l);
            if (i < kNodes) m_parent[i + 1] = static_cast<int16_t>(l);
            int j = m_child[l];
            m_child[l] = static_cast<int16_t>(i);
            m_parent[j] = static_cast<int16_t>(c);
            if (j < kNodes) m_parent[j + 1] = static_cast<int16_t>(c);
            m_child[c] = static_cast<int16_t>(j);
            // The climb goes on from the place the incremented count now holds.
            c = l;
        }
        c = m_parent[c];
    } while (c != 0);
}

namespace {

Lh1DistanceCode MakeDistanceCode() {
    // How many of the 64 values have a code of 3, 4, 5, 6, 7 and 8 bits.
    constexpr int kCountOfLength[6] = {1, 3, 8, 12, 24, 16};
    Lh1DistanceCode t{};
    // Canonical assignment: codes count up within a length and shift left one place when the
    // length grows. Value 0 is 000, values 1 to 3 are 0010 to 0100, and the 16 eight-bit codes end
    // at 255, so all 256 prefixes are filled.
    int value = 0;
    unsigned code = 0;
    for (int len = 3; len <= 8; ++len) {
        for (int n = 0; n < kCountOfLength[len - 3]; ++n, ++value, ++code) {
            t.code[value] = static_cast<uint8_t>(code);
            t.length[value] = static_cast<uint8_t>(len);
            // A code of len bits owns 2^(8 - len) prefixes: value 1 (code 2, length 4) fills
            // prefixes 32 to 47 with value 1 and length 4.
            unsigned first = code << (8 - len);
            for (unsigned k = 0; k < (1u << (8 - len)); ++k) {
                t.valueOfPrefix[first + k] = static_cast<uint8_t>(value);
                t.lengthOfPrefix[first + k] = static_cast<uint8_t>(len);
            }
        }
        code <<= 1;
    }
    return t;
}

// Made when the program starts: no guarded first use between threads.
const Lh1DistanceCode kDistanceCode = MakeDistanceCode();

}  // namespace

const Lh1DistanceCode& GetLh1DistanceCode() { return kDistanceCode; }

}  // namespace lzh
