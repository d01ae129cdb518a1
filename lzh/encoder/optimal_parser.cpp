/*
 * Turns block code lengths into whole-bit prices for literals, match lengths and distance slots.
 * It then finds the cheapest parse of a stretch by dynamic programming over the match lists that
 * StretchMatches holds. cost[i] is the least price of the first i bytes and step[i] is the code
 * that last reached it. A literal advances one byte, and a match advances any length from
 * kMinMatch up to the candidate's length. Parse then follows the steps back from the end. Initial
 * sets fixed estimates that do not come from any code lengths.
 */
#include "lzh/encoder/optimal_parser.h"

#include <algorithm>

namespace lzh {

void SymbolPrices::From(const BlockCodeLengths& lengths) {
    using static_huffman::kMainSymbols;
    int longest = 0;
    for (int s = 0; s < kMainSymbols; ++s) longest = std::max<int>(longest, lengths.main[s]);
    // An unused main symbol costs 2 bits more than the longest code, capped at 18, so a parse can
    // still use it, but at a dearer price. For example, a longest code of 12 gives 14.
    const uint32_t unused = static_cast<uint32_t>(std::min(longest + 2, 18));
    auto mainPrice = [&](int s) -> uint32_t {
        // For a table with a single symbol, that symbol costs 0 bits and every other symbol costs
        // 8.
        if (lengths.singleMain >= 0) return s == lengths.singleMain ? 0 : 8;
        return lengths.main[s] ? lengths.main[s] : unused;
    };
    for (int c = 0; c < 256; ++c) literal[c] = mainPrice(c);
    length[0] = length[1] = length[2] = 0;
    for (int l = TreeMatchFinder::kMinMatch; l <= TreeMatchFinder::kMaxMatch; ++l)
        length[l] = mainPrice(256 + l - TreeMatchFinder::kMinMatch);
    for (int p = 0; p < kMaxDistanceSymbols; ++p) {
        uint32_t code = lengths.distance[p] ? lengths.distance[p] : 6;
        // A distance slot costs its code plus p-1 extra bits when p > 1, and an unused slot's code
        // is priced at 6. For example, slot 5 with a 4-bit code costs 8.
        distance[p] = code + static_cast<uint32_t>(p > 1 ? p - 1 : 0);
    }
}

void SymbolPrices::Initial() {
    for (uint32_t& p : literal) p = 8;
    length[0] = length[1] = length[2] = 0;
    for (int l = TreeMatchFinder::kMinMatch; l <= TreeMatchFinder::kMaxMatch; ++l)
        length[l] = l < 8 ? 4 + static_cast<uint32_t>(l) / 2 : l < 32 ? 9 : 12;
    for (int p = 0; p < kMaxDistanceSymbols; ++p)
        distance[p] = 4 + static_cast<uint32_t>(p > 1 ? p - 1 : 0);
}

ShortestPathParser::ShortestPathParser(uint32_t capacity)
    : m_cost(new uint32_t[capacity + 1]), m_step(new ParsedCode[capacity + 1]) {}

uint32_t ShortestPathParser::Parse(const StretchMatches& in, uint32_t begin, uint32_t end,
                                   const SymbolPrices& prices, ParsedCode* codes) {
    const uint32_t n = end - begin;
    uint32_t* cost = m_cost.get();
    ParsedCode* step = m_step.get();
    cost[0] = 0;
    // UINT32_MAX marks a position not yet reached.
    std::fill(cost + 1, cost + n + 1, UINT32_MAX);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t here = cost[i];
        const uint32_t literal = here + prices.literal[in.bytes[begin + i]];
        if (literal < cost[i + 1]) {
            cost[i + 1] = literal;
            step[i + 1] = {1, 0};
        }
        const uint32_t room = n - i;
        const uint32_t from = in.first[begin + i];
        // first is an offset table: the matches at begin+i are entries first[i] up to first[i+1].
        const uint32_t count = in.first[begin + i + 1] - from;
        // A length may take any match at least that long: the cheapest distance among the
        // matches from each one on (farther distances may have shorter codes).
        uint32_t cheapest = UINT32_MAX;
        uint16_t cheapestDistance = 0;
        for (uint32_t k = count; k-- > 0;) {
            const uint32_t d = in.matches[from + k].distanceMinus1;
            // The slot is the bit count of distance-1: d=0 gives slot 0, d=1 gives slot 1, and d=5
            // gives slot 3.
            const uint32_t price = prices.distance[d == 0 ? 0 : 32 - __builtin_clz(d)];
            if (price < cheapest) {
                cheapest = price;
                cheapestDistance = static_cast<uint16_t>(d);
            }
            // Entry k holds the cheapest distance among matches k through count-1.
            m_distancePrice[k] = cheapest;
            m_distanceChoice[k] = cheapestDistance;
        }
        uint32_t done = TreeMatchFinder::kMinMatch - 1;  // lengths already tried at i
        // Each length is tried once and priced with the distance chosen for its match. For
        // example, with matches of lengths 4 and 9, lengths 3 and 4 use entry 0 and lengths 5 to 9
        // use entry 1.
        for (uint32_t k = 0; k < count && done < room; ++k) {
            // Clamping to room keeps any step from going past the end of the stretch.
            const uint32_t longest = std::min<uint32_t>(in.matches[from + k].length, room);
            const uint32_t base = here + m_distancePrice[k];
            for (uint32_t l = done + 1; l <= longest; ++l) {
                const uint32_t c = base + prices.length[l];
                if (c < cost[i + l]) {
                    cost[i + l] = c;
                    step[i + l] = {static_cast<uint16_t>(l), m_distanceChoice[k]};
                }
            }
            done = longest;
        }
    }
    // Back from the end along the cheapest steps, then in order.
    uint32_t count = 0;
    // Each step's length says how far back its start lies, so the codes are collected last to
    // first.
    for (uint32_t at = n; at > 0; at -= step[at].length) codes[count++] = step[at];
    std::reverse(codes, codes + count);
    return count;
}

}  // namespace lzh
