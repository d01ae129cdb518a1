#include "lzh/encoder/static_huffman_block.h"

#include <algorithm>
#include <cstring>

#include "lzh/encoder/huffman_lengths.h"

namespace lzh {
namespace {

using namespace static_huffman;

// The main lengths as the lengths' table codes them: runs of zero lengths (code 0 for one,
// 1 for 3 to 18, 2 for 20 and more), other lengths as length + 2. Without prices a run takes
// the fewest codes; with the lengths' code lengths as prices, the fewest bits.
template <typename Emit>
void WalkMainLengths(const uint8_t* lengths, int n, const uint8_t* prices, Emit emit) {
    int i = 0;
    while (i < n) {
        if (lengths[i] != 0) {
            emit(lengths[i] + 2, 0, 0);
            ++i;
            continue;
        }
        int run = 1;
        while (i + run < n && lengths[i + run] == 0) ++run;
        i += run;
        if (prices) {
            // A code a block does not use yet is priced as a long one.
            auto price = [&](int code) { return prices[code] ? prices[code] : 7; };
            const int one = price(0), upTo18 = price(1) + 4, from20 = price(2) + kMainCountBits;
            int bestCost = run >= 20 ? from20 : run * one, bestRuns = run >= 20 ? -1 : 0;
            for (int runs = 1; 3 * runs <= run; ++runs) {
                int cost = runs * upTo18 + std::max(0, run - 18 * runs) * one;
                if (cost < bestCost) bestCost = cost, bestRuns = runs;
            }
            if (bestRuns < 0) {
                emit(2, run - 20, kMainCountBits);
                continue;
            }
            int covered = std::min(run, 18 * bestRuns);
            for (int k = covered; k < run; ++k) emit(0, 0, 0);
            for (int r = 0; r < bestRuns; ++r) {
                int take = std::min(18, covered - 3 * (bestRuns - r - 1));
                emit(1, take - 3, 4);
                covered -= take;
            }
        } else if (run <= 2) {
            for (int k = 0; k < run; ++k) emit(0, 0, 0);
        } else if (run <= 18) {
            emit(1, run - 3, 4);
        } else if (run == 19) {
            emit(0, 0, 0);
            emit(1, 15, 4);
        } else {
            emit(2, run - 20, kMainCountBits);
        }
    }
}

int UsedCount(const uint8_t* lengths, int symbols) {
    int n = symbols;
    while (n > 0 && lengths[n - 1] == 0) --n;
    return n;
}

// Counts bits instead of writing them: the same code prices a block and writes it.
struct BitCounter {
    uint64_t bits = 0;
    void Put(uint32_t, int n) { bits += static_cast<uint64_t>(n); }
};

// Lengths of the lengths' table and of the distance table: 3 bits each, 7 and longer as 7 and
// a run of 1 bits ended by a 0; after the third length of the lengths' table, a 2-bit count of
// zero lengths that follow.
template <typename Out>
void PutSmallTable(Out& out, const uint8_t* lengths, int symbols, int countBits,
                   int zeroRunAfter) {
    int n = UsedCount(lengths, symbols);
    out.Put(static_cast<uint32_t>(n), countBits);
    int i = 0;
    while (i < n) {
        int len = lengths[i++];
        if (len < 7) {
            out.Put(static_cast<uint32_t>(len), 3);
        } else {
            // len - 3 bits: 111, then len - 7 ones, then a zero.
            out.Put(((1u << (len - 4)) - 1) << 1, len - 3);
        }
        if (i == zeroRunAfter) {
            int zeros = 0;
            while (zeros < 3 && i < n && lengths[i] == 0) {
                ++zeros;
                ++i;
            }
            out.Put(static_cast<uint32_t>(zeros), 2);
        }
    }
}

// The lengths' code for a walk of the main lengths: how often the walk uses each length symbol
// and the code lengths made from that. Returns how many length symbols it uses.
int LengthCode(const uint8_t* lengths, int n, const uint8_t* walkPrices,
               uint32_t (&lengthFreq)[kLengthSymbols], uint8_t (&lengthLen)[kLengthSymbols]) {
    std::memset(lengthFreq, 0, sizeof lengthFreq);
    WalkMainLengths(lengths, n, walkPrices, [&](int code, int, int) { ++lengthFreq[code]; });
    return MakeCodeLengths(lengthFreq, kLengthSymbols, lengthLen);
}

// Bits of the lengths' table and of the main lengths it codes, for a walk and a lengths' code.
uint64_t MainTableBits(const uint8_t* lengths, int n, const uint8_t* walkPrices,
                       const uint8_t* lengthLen) {
    BitCounter counter;
    PutSmallTable(counter, lengthLen, kLengthSymbols, kLengthCountBits, 3);
    WalkMainLengths(lengths, n, walkPrices, [&](int code, int, int extraBits) {
        counter.bits += static_cast<uint64_t>(lengthLen[code] + extraBits);
    });
    return counter.bits;
}

// The block's count and tables. Sets the distance codes for the data that follows.
template <typename Out>
void PutTables(Out& out, uint32_t count, const BlockCodeLengths& lengths, int distanceSymbols,
               int distanceCountBits, uint16_t* mainCode, uint16_t* distanceCode) {
    out.Put(count, 16);
    if (lengths.singleMain >= 0) {
        // One symbol only: no lengths' table, the main table as that symbol alone.
        out.Put(0, kLengthCountBits);
        out.Put(0, kLengthCountBits);
        out.Put(0, kMainCountBits);
        out.Put(static_cast<uint32_t>(lengths.singleMain), kMainCountBits);
    } else {
        int n = UsedCount(lengths.main, kMainSymbols);
        uint32_t lengthFreq[kLengthSymbols];
        uint8_t lengthLen[kLengthSymbols];
        uint16_t lengthCode[kLengthSymbols];
        const int lengthSymbols = LengthCode(lengths.main, n, nullptr, lengthFreq, lengthLen);
        // Zero runs coded by cost: priced by the lengths' code of the plain walk, kept when the
        // code made for that walk writes the table in fewer bits.
        uint8_t runPrices[kLengthSymbols];
        const uint8_t* walkPrices = nullptr;
        if (lengths.zeroRunsByCost && lengthSymbols >= 2) {
            std::memcpy(runPrices, lengthLen, sizeof runPrices);
            uint32_t freq[kLengthSymbols];
            uint8_t len[kLengthSymbols];
            if (LengthCode(lengths.main, n, runPrices, freq, len) >= 2 &&
                MainTableBits(lengths.main, n, runPrices, len) <
                    MainTableBits(lengths.main, n, nullptr, lengthLen)) {
                std::memcpy(lengthLen, len, sizeof len);
                walkPrices = runPrices;
            }
        }
        if (lengthSymbols < 2) {
            int symbol = 0;
            while (lengthFreq[symbol] == 0) ++symbol;
            out.Put(0, kLengthCountBits);
            out.Put(static_cast<uint32_t>(symbol), kLengthCountBits);
        } else {
            PutSmallTable(out, lengthLen, kLengthSymbols, kLengthCountBits, 3);
        }
        MakeCodes(lengthLen, kLengthSymbols, lengthCode);
        out.Put(static_cast<uint32_t>(n), kMainCountBits);
        WalkMainLengths(lengths.main, n, walkPrices, [&](int code, int extra, int extraBits) {
            out.Put(lengthCode[code], lengthLen[code]);
            if (extraBits) out.Put(static_cast<uint32_t>(extra), extraBits);
        });
    }
    PutSmallTable(out, lengths.distance, distanceSymbols, distanceCountBits, -1);
    if (mainCode) MakeCodes(lengths.main, kMainSymbols, mainCode);
    if (distanceCode) MakeCodes(lengths.distance, distanceSymbols, distanceCode);
}

}  // namespace

void BlockFrequencies::AddMatch(int length, uint32_t dist) {
    ++main[256 + length - kMinMatch];
    ++distance[DistanceSymbol(dist)];
    ++codes;
}

void BlockFrequencies::Add(const BlockFrequencies& other) {
    for (int i = 0; i < kMainSymbols; ++i) main[i] += other.main[i];
    for (int i = 0; i < kMaxDistanceSymbols; ++i) distance[i] += other.distance[i];
    codes += other.codes;
}

void MakeBlockCodeLengths(const BlockFrequencies& f, int distanceSymbols, BlockCodeLengths& out,
                          uint32_t flatten) {
    out.singleMain = -1;
    uint32_t counts[kMainSymbols];
    for (int s = 0; s < kMainSymbols; ++s) counts[s] = f.main[s] ? f.main[s] + flatten : 0;
    if (MakeCodeLengths(counts, kMainSymbols, out.main) < 2) {
        int symbol = 0;
        while (symbol < kMainSymbols - 1 && f.main[symbol] == 0) ++symbol;
        out.singleMain = symbol;
    }
    std::memset(out.distance, 0, sizeof out.distance);
    int distanceUsed = MakeCodeLengths(f.distance, distanceSymbols, out.distance);
    if (distanceUsed < 2) {
        // One distance code or none: written as a code of two 1-bit symbols rather than as a
        // single symbol, which jlha misreads in lh5 blocks.
        int symbol = 0;
        while (symbol < distanceSymbols - 1 && f.distance[symbol] == 0) ++symbol;
        out.distance[symbol] = 1;
        out.distance[symbol == 0 ? 1 : 0] = 1;
    }
}

uint64_t BlockBits(const BlockFrequencies& f, int distanceSymbols,
                   const BlockCodeLengths& lengths) {
    BitCounter counter;
    PutTables(counter, f.codes, lengths, distanceSymbols, distanceSymbols > 14 ? 5 : 4, nullptr,
              nullptr);
    uint64_t bits = counter.bits;
    for (int s = 0; s < kMainSymbols; ++s) bits += uint64_t{f.main[s]} * lengths.main[s];
    for (int p = 0; p < distanceSymbols; ++p)
        bits += uint64_t{f.distance[p]} * (lengths.distance[p] + (p > 1 ? p - 1 : 0));
    return bits;
}

uint64_t BlockBits(const BlockFrequencies& f, int distanceSymbols) {
    BlockCodeLengths lengths;
    MakeBlockCodeLengths(f, distanceSymbols, lengths);
    return BlockBits(f, distanceSymbols, lengths);
}

uint64_t ChooseBlockCodeLengths(const BlockFrequencies& f, int distanceSymbols,
                                BlockCodeLengths& out) {
    uint64_t best = UINT64_MAX;
    auto consider = [&](const BlockCodeLengths& trial) {
        uint64_t bits = BlockBits(f, distanceSymbols, trial);
        if (bits < best) {
            best = bits;
            out = trial;
        }
    };
    BlockCodeLengths trial;
    trial.zeroRunsByCost = true;
    for (uint32_t flatten = 0; flatten <= 3; ++flatten) {
        MakeBlockCodeLengths(f, distanceSymbols, trial, flatten);
        consider(trial);
    }
    if (out.singleMain >= 0) return best;
    // Lengths priced by what each length value costs in the best table so far.
    uint32_t lengthFreq[kLengthSymbols];
    uint8_t lengthLen[kLengthSymbols];
    LengthCode(out.main, UsedCount(out.main, kMainSymbols), nullptr, lengthFreq, lengthLen);
    const int longest = *std::max_element(lengthLen, lengthLen + kLengthSymbols);
    double prices[kMaxCodeLength + 1] = {};
    for (int len = 1; len <= kMaxCodeLength; ++len)
        prices[len] = lengthLen[len + 2] ? lengthLen[len + 2] : longest + 3;
    trial = out;
    MakePricedCodeLengths(f.main, kMainSymbols, prices, trial.main);
    consider(trial);
    return best;
}

void StaticHuffmanBlock::Write(BitWriter& out) {
    BlockCodeLengths lengths;
    MakeBlockCodeLengths(m_freq, m_distanceSymbols, lengths);
    Write(out, lengths);
}

void StaticHuffmanBlock::Write(BitWriter& out, const BlockCodeLengths& lengths) {
    if (m_count == 0) return;
    uint16_t mainCode[kMainSymbols];
    uint16_t distanceCode[kMaxDistanceSymbols];
    PutTables(out, static_cast<uint32_t>(m_count), lengths, m_distanceSymbols,
              m_distanceCountBits, mainCode, distanceCode);
    for (int i = 0; i < m_count; ++i) {
        int c = m_codes[i];
        out.Put(mainCode[c], lengths.main[c]);
        if (c < 256) continue;
        uint32_t d = m_distances[i];
        int p = d == 0 ? 0 : 32 - __builtin_clz(d);
        out.Put(distanceCode[p], lengths.distance[p]);
        if (p > 1) out.Put(d & ((1u << (p - 1)) - 1), p - 1);
    }
    m_count = 0;
    m_freq = BlockFrequencies();
}

}  // namespace lzh
