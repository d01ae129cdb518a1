#pragma once
// The cheapest sequence of literals and matches for a stretch of input, given the matches found
// at each position and the price in bits of every symbol: a shortest path from the first
// position to the last, where each literal and each length of each match is an edge.
#include <cstdint>
#include <memory>

#include "lzh/encoder/static_huffman_block.h"
#include "lzh/encoder/tree_match_finder.h"

namespace lzh {

// What each symbol costs: its code length, and for distances also the extra bits.
struct SymbolPrices {
    uint32_t literal[256];
    uint32_t length[TreeMatchFinder::kMaxMatch + 1];  // by match length, from 3
    uint32_t distance[kMaxDistanceSymbols];

    // From the lengths a block would be written with; symbols the block does not use are
    // priced a little above its longest code, so that a parse may still try them.
    void From(const BlockCodeLengths& lengths);
    // A first guess before any statistics: 8-bit literals, longer matches a little dearer.
    void Initial();
};

// One code of a parse: a literal (length 1) or a match.
struct ParsedCode {
    uint16_t length;
    uint16_t distanceMinus1;
};

// The matches found at each position of a stretch: those at position i are
// matches[first[i]] to matches[first[i + 1]] - 1, longer ones later.
struct StretchMatches {
    const uint8_t* bytes;
    const uint32_t* first;
    const FoundMatch* matches;
};

class ShortestPathParser {
  public:
    // capacity: the most positions one parse covers.
    explicit ShortestPathParser(uint32_t capacity);

    // Parses positions [begin, end) (no match reaching past end) into codes; returns how many.
    uint32_t Parse(const StretchMatches& in, uint32_t begin, uint32_t end,
                   const SymbolPrices& prices, ParsedCode* codes);

  private:
    std::unique_ptr<uint32_t[]> m_cost;
    std::unique_ptr<ParsedCode[]> m_step;  // the code that reaches each position most cheaply
    // Per match of the position being parsed: the cheapest distance of it and longer ones.
    uint32_t m_distancePrice[TreeMatchFinder::kMaxMatch];
    uint16_t m_distanceChoice[TreeMatchFinder::kMaxMatch];
};

}  // namespace lzh
