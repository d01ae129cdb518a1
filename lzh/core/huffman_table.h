#pragma once
// Canonical Huffman codes of the static-Huffman methods (lh4 to lh7, lhx): codes are assigned in
// order of length, then of symbol, most significant bit first, at most 16 bits long. Decoding
// looks up tableBits bits, then a second table for longer codes.
#include <cstdint>
#include <vector>

#include "lzh/core/member_input.h"

namespace lzh {

class HuffmanTable {
  public:
    HuffmanTable(int maxSymbols, int tableBits);
    // False when a length exceeds 16 or the lengths describe more codes than bits allow.
    // Unused codes of an incomplete set decode as errors.
    bool Build(const uint8_t* lengths, int count);
    // Every code decodes to one symbol without reading any bit.
    void SetSingle(int symbol);
    // The next symbol, or -1 for a code no symbol has. The caller has refilled the input.
    template <typename Bits>
    int Decode(Bits& in) const {
        return DecodeWith(m_entries.data(), m_tableBits, in);
    }
    const uint32_t* Entries() const { return m_entries.data(); }
    int TableBits() const { return m_tableBits; }

    template <typename Bits>
    static int DecodeWith(const uint32_t* entries, int tableBits, Bits& in) {
        return Resolve(entries, tableBits, entries[in.Peek(tableBits)], in);
    }
    // Finishes decoding from the first-level entry e already looked up.
    template <typename Bits>
    static int Resolve(const uint32_t* entries, int tableBits, uint32_t e, Bits& in) {
        if (e & kSubtable)
            e = entries[(e & 0xFFFF) + (in.Peek(16) & ((1u << (16 - tableBits)) - 1))];
        if (e & kInvalid) return -1;
        in.Skip(static_cast<int>((e >> 16) & 0x1F));
        return static_cast<int>(e & 0xFFFF);
    }

    static constexpr uint32_t kSubtable = 1u << 31;
    static constexpr uint32_t kInvalid = 1u << 30;

  private:
    int m_maxSymbols;
    int m_tableBits;
    std::vector<uint32_t> m_entries;
};

}  // namespace lzh
