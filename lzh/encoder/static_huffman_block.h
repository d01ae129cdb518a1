#pragma once
// One block of the static-Huffman methods (lh5, lh6, lh7): the count of codes, the three
// Huffman tables (the lengths' table, the main code of literals and match lengths, the code of
// distance bit counts) as the decoders in lzh/core read them, then the codes. A block's exact
// size in bits follows from its frequencies alone, which lets the encoder price blocks before
// writing them.
#include <cstdint>

#include "lzh/core/static_huffman_format.h"
#include "lzh/encoder/bit_writer.h"

namespace lzh {

constexpr int kMaxDistanceSymbols = 17;

// Frequencies of a block's symbols: main symbols (literals, then lengths from 3) and distance
// bit counts (0 for distance 1, else the bit length of distance - 1).
struct BlockFrequencies {
    uint32_t main[static_huffman::kMainSymbols] = {};
    uint32_t distance[kMaxDistanceSymbols] = {};
    uint32_t codes = 0;

    void AddLiteral(uint8_t c) {
        ++main[c];
        ++codes;
    }
    void AddMatch(int length, uint32_t distance);
    void Add(const BlockFrequencies& other);
};

// The code lengths a block is written with (0 for an unused symbol). A main table of a single
// symbol is written as that symbol alone, whose code then takes no bits.
struct BlockCodeLengths {
    uint8_t main[static_huffman::kMainSymbols];
    uint8_t distance[kMaxDistanceSymbols];
    int singleMain;  // the symbol of a single-symbol main table, else -1
    // Runs of unused main symbols written in the fewest bits rather than the fewest codes.
    bool zeroRunsByCost = false;
};

// Distance bit count of a distance (1 to the dictionary size).
inline int DistanceSymbol(uint32_t distance) {
    uint32_t d = distance - 1;
    return d == 0 ? 0 : 32 - __builtin_clz(d);
}
// Distance symbols of a method: 14 for lh5 (13 dictionary bits), dictionary bits + 1 above.
inline int DistanceSymbols(int dictionaryBits) {
    return dictionaryBits <= 13 ? 14 : dictionaryBits + 1;
}

// Huffman code lengths of the frequencies. flatten > 0 raises the count of every used main
// symbol by that much first: longer codes for common symbols, shorter for rare ones, and fewer
// different lengths, whose table is then cheaper.
void MakeBlockCodeLengths(const BlockFrequencies& f, int distanceSymbols, BlockCodeLengths& out,
                          uint32_t flatten = 0);
// The block's size in bits as Write writes it with these lengths.
uint64_t BlockBits(const BlockFrequencies& f, int distanceSymbols,
                   const BlockCodeLengths& lengths);
// The same with the Huffman code lengths of its frequencies.
uint64_t BlockBits(const BlockFrequencies& f, int distanceSymbols);
// Of the Huffman code lengths, a few flattened ones and lengths priced by what each length
// value costs in the table, those that write the block in fewest bits, tables included (a
// small block pays for its tables more than for its codes), with zero runs written by cost.
// Returns that size in bits.
uint64_t ChooseBlockCodeLengths(const BlockFrequencies& f, int distanceSymbols,
                                BlockCodeLengths& out);

// The codes of one block, collected and then written.
class StaticHuffmanBlock {
  public:
    static constexpr int kMaxCodes = 65535;  // the count is a 16-bit field

    explicit StaticHuffmanBlock(int dictionaryBits)
        : m_distanceSymbols(DistanceSymbols(dictionaryBits)),
          m_distanceCountBits(dictionaryBits <= 13 ? 4 : 5) {}

    void Literal(uint8_t c) {
        m_codes[m_count] = c;
        m_freq.AddLiteral(c);
        ++m_count;
    }
    // length 3 to 256, distance 1 to the dictionary size.
    void Match(int length, uint32_t distance) {
        m_codes[m_count] = static_cast<uint16_t>(256 + length - static_huffman::kMinMatch);
        m_distances[m_count] = static_cast<uint16_t>(distance - 1);
        m_freq.AddMatch(length, distance);
        ++m_count;
    }
    int Count() const { return m_count; }
    // Writes the block (when it holds codes) and empties it: with the Huffman code lengths of
    // its frequencies, or with the lengths given (which must give every symbol used a code).
    void Write(BitWriter& out);
    void Write(BitWriter& out, const BlockCodeLengths& lengths);

  private:
    const int m_distanceSymbols;
    const int m_distanceCountBits;
    uint16_t m_codes[kMaxCodes];
    uint16_t m_distances[kMaxCodes];
    int m_count = 0;
    BlockFrequencies m_freq;
};

}  // namespace lzh
