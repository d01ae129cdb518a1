#pragma once
// The adaptive Huffman tree of lh1 (LHarc 1.x): 314 symbols (256 literals and match lengths
// 3 to 60), every symbol's frequency counted as it is coded, the tree kept ordered by
// frequency and rebuilt with halved frequencies when the root reaches 0x8000.
#include <cstdint>

namespace lzh {

class Lh1Tree {
  public:
    static constexpr int kSymbols = 314;
    static constexpr int kNodes = 2 * kSymbols - 1;
    static constexpr int kRoot = kNodes - 1;

    Lh1Tree();
    // Node index of the root's children: child(node) for bit 0, child(node) + 1 for bit 1;
    // an index >= kNodes is a leaf for symbol index - kNodes.
    int Child(int node) const { return m_child[node]; }
    int Parent(int node) const { return m_parent[node]; }
    // The leaf's node index for a symbol (for the encoder).
    int LeafParent(int symbol) const { return m_parent[symbol + kNodes]; }
    void Update(int symbol);

  private:
    void Rebuild();

    uint16_t m_freq[kNodes + 1];
    int16_t m_parent[kNodes + kSymbols];
    int16_t m_child[kNodes];
};

// The 6 upper bits of an lh1 distance have a fixed code of 3 to 8 bits: the code for a value and
// its length, and, for the decoder, the value and length for every 8-bit prefix.
struct Lh1DistanceCode {
    uint8_t code[64];
    uint8_t length[64];
    uint8_t valueOfPrefix[256];
    uint8_t lengthOfPrefix[256];
};
const Lh1DistanceCode& GetLh1DistanceCode();

}  // namespace lzh
