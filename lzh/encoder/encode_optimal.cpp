// lh5, lh6 and lh7, smallest: the input is taken in segments; for each, every useful match at
// every position is found once, then parsed as a shortest path priced by the code lengths of
// the parse before it (a few times over), cut into blocks where separate tables pay for
// themselves, and each block parsed again with its own code lengths and written with the code
// lengths that make it smallest with its tables.
#include <algorithm>
#include <memory>
#include <vector>

#include "lzh/encoder/bit_writer.h"
#include "lzh/encoder/encoders.h"
#include "lzh/encoder/optimal_parser.h"
#include "lzh/encoder/static_huffman_block.h"
#include "lzh/encoder/tree_match_finder.h"

namespace lzh {
namespace {

constexpr uint32_t kSegmentBytes = 1 << 18;
constexpr uint32_t kSegmentCapacity = kSegmentBytes + TreeMatchFinder::kMaxMatch;
constexpr uint32_t kMatchPool = 1 << 22;  // matches kept per segment (16 MiB)
constexpr int kMaxSteps = 128;            // tree nodes visited per position
// A match this long is taken as found: the positions it covers are entered, not searched.
constexpr int kNiceLength = 128;
constexpr int kSegmentPasses = 3;
constexpr int kBlockPasses = 3;
// Blocks are made of pieces of this many codes, merged while merging makes them smaller.
constexpr uint32_t kPieceCodes = 256;

struct Piece {
    uint32_t codeBegin, codeEnd;
    uint32_t byteBegin, byteEnd;
    BlockFrequencies freq;
    uint64_t bits;
};

class OptimalEncoder {
  public:
    OptimalEncoder(ByteSource& input, ByteSink& sink, int dictionaryBits)
        : m_distanceSymbols(DistanceSymbols(dictionaryBits)),
          m_finder(input, dictionaryBits, kMaxSteps),
          m_out(sink),
          m_block(dictionaryBits),
          m_parser(kSegmentCapacity),
          m_bytes(new uint8_t[kSegmentCapacity]),
          m_first(new uint32_t[kSegmentCapacity + 1]),
          m_matches(new FoundMatch[kMatchPool]),
          m_best(new ParsedCode[kSegmentCapacity]),
          m_trial(new ParsedCode[kSegmentCapacity]),
          m_blockBest(new ParsedCode[kSegmentCapacity]) {}

    Status Run(EncodedStream& result) {
        for (;;) {
            uint32_t n = 0;
            if (!Collect(n)) return Status::ReadError;
            if (n == 0) break;
            EncodeSegment(n);
        }
        result.originalSize = m_finder.BytesRead();
        result.crc = m_finder.Crc();
        result.packedSize = m_out.BytesWritten();
        return m_out.Finish() ? Status::Ok : Status::WriteError;
    }

  private:
    bool Collect(uint32_t& n);
    void EncodeSegment(uint32_t n);
    BlockFrequencies Count(const ParsedCode* codes, uint32_t count, uint32_t byteBegin) const;
    std::vector<Piece> SplitIntoBlocks(const ParsedCode* codes, uint32_t count);
    void WriteBlock(const ParsedCode* codes, uint32_t count, uint32_t byteBegin,
                    const BlockCodeLengths& lengths);
    // Hands each code to literal(byte) or match(length, distance), the first starting at
    // byteBegin of the segment.
    template <typename Literal, typename Match>
    void Replay(const ParsedCode* codes, uint32_t count, uint32_t byteBegin, Literal literal,
                Match match) const {
        uint32_t at = byteBegin;
        for (uint32_t i = 0; i < count; ++i) {
            if (codes[i].length == 1)
                literal(m_bytes[at]);
            else
                match(codes[i].length, uint32_t{codes[i].distanceMinus1} + 1);
            at += codes[i].length;
        }
    }
    StretchMatches Stretch() const { return {m_bytes.get(), m_first.get(), m_matches.get()}; }
    uint64_t Bits(const BlockFrequencies& f) const { return BlockBits(f, m_distanceSymbols); }
    void PricesFor(const BlockFrequencies& f, SymbolPrices& prices) const {
        BlockCodeLengths lengths;
        MakeBlockCodeLengths(f, m_distanceSymbols, lengths);
        prices.From(lengths);
    }

    const int m_distanceSymbols;
    TreeMatchFinder m_finder;
    BitWriter m_out;
    StaticHuffmanBlock m_block;
    ShortestPathParser m_parser;
    std::unique_ptr<uint8_t[]> m_bytes;     // the segment's bytes
    std::unique_ptr<uint32_t[]> m_first;    // per position: its first match in m_matches
    std::unique_ptr<FoundMatch[]> m_matches;
    std::unique_ptr<ParsedCode[]> m_best;   // the segment's cheapest parse
    std::unique_ptr<ParsedCode[]> m_trial;  // the parse being priced
    std::unique_ptr<ParsedCode[]> m_blockBest;
    int m_skip = 0;  // positions still covered by a long match, entered without a search
};

// Reads the next segment's positions and their matches. A segment ends at its size or when the
// match pool could overflow, never inside a long match's skipped positions.
bool OptimalEncoder::Collect(uint32_t& n) {
    uint32_t used = 0;
    m_first[0] = 0;
    for (;;) {
        if (!m_finder.Fill()) return false;
        if (m_finder.AtEnd()) break;
        if (m_skip == 0 &&
            (n >= kSegmentBytes || used + TreeMatchFinder::kMaxMatch > kMatchPool))
            break;
        m_bytes[n] = m_finder.Current();
        if (m_skip > 0) {
            m_finder.SkipAndAdvance();
            --m_skip;
        } else {
            int found = m_finder.FindAndAdvance(&m_matches[used]);
            used += static_cast<uint32_t>(found);
            if (found > 0 && m_matches[used - 1].length >= kNiceLength)
                m_skip = m_matches[used - 1].length - 1;
        }
        m_first[++n] = used;
    }
    return true;
}

BlockFrequencies OptimalEncoder::Count(const ParsedCode* codes, uint32_t count,
                                       uint32_t byteBegin) const {
    BlockFrequencies f;
    Replay(codes, count, byteBegin, [&](uint8_t c) { f.AddLiteral(c); },
           [&](int length, uint32_t distance) { f.AddMatch(length, distance); });
    return f;
}

void OptimalEncoder::EncodeSegment(uint32_t n) {
    // The whole segment, each parse priced by the code lengths of the one before.
    SymbolPrices prices;
    prices.Initial();
    uint64_t bestBits = UINT64_MAX;
    uint32_t bestCount = 0;
    for (int pass = 0; pass < kSegmentPasses; ++pass) {
        uint32_t count = m_parser.Parse(Stretch(), 0, n, prices, m_trial.get());
        BlockFrequencies f = Count(m_trial.get(), count, 0);
        uint64_t bits = Bits(f);
        if (bits < bestBits) {
            bestBits = bits;
            bestCount = count;
            std::copy(m_trial.get(), m_trial.get() + count, m_best.get());
        }
        PricesFor(f, prices);
    }
    // Each block parsed again under its own code lengths; kept when that makes it smaller.
    for (const Piece& block : SplitIntoBlocks(m_best.get(), bestCount)) {
        const ParsedCode* codes = &m_best[block.codeBegin];
        uint32_t count = block.codeEnd - block.codeBegin;
        BlockCodeLengths lengths;
        uint64_t blockBits = ChooseBlockCodeLengths(block.freq, m_distanceSymbols, lengths);
        BlockCodeLengths blockLengths = lengths;
        for (int pass = 0; pass < kBlockPasses; ++pass) {
            prices.From(lengths);
            uint32_t trial =
                m_parser.Parse(Stretch(), block.byteBegin, block.byteEnd, prices, m_trial.get());
            BlockFrequencies f = Count(m_trial.get(), trial, block.byteBegin);
            uint64_t bits = ChooseBlockCodeLengths(f, m_distanceSymbols, lengths);
            if (trial <= static_cast<uint32_t>(StaticHuffmanBlock::kMaxCodes) &&
                bits < blockBits) {
                blockBits = bits;
                blockLengths = lengths;
                count = trial;
                std::copy(m_trial.get(), m_trial.get() + trial, m_blockBest.get());
                codes = m_blockBest.get();
            }
        }
        WriteBlock(codes, count, block.byteBegin, blockLengths);
    }
}

// Pieces of kPieceCodes codes, then, as long as it saves bits, the neighbouring pair whose
// merging saves most is merged (a block holds at most kMaxCodes codes).
std::vector<Piece> OptimalEncoder::SplitIntoBlocks(const ParsedCode* codes, uint32_t count) {
    std::vector<Piece> pieces;
    uint32_t at = 0;
    for (uint32_t begin = 0; begin < count; begin += kPieceCodes) {
        Piece p;
        p.codeBegin = begin;
        p.codeEnd = std::min(count, begin + kPieceCodes);
        p.byteBegin = at;
        for (uint32_t i = begin; i < p.codeEnd; ++i) at += codes[i].length;
        p.byteEnd = at;
        p.freq = Count(codes + begin, p.codeEnd - begin, p.byteBegin);
        p.bits = Bits(p.freq);
        pieces.push_back(p);
    }
    // saving[i]: bits saved by merging pieces i and i + 1 (0 when they may not be merged).
    auto saving = [&](size_t i) -> uint64_t {
        const Piece& a = pieces[i];
        const Piece& b = pieces[i + 1];
        if (a.freq.codes + b.freq.codes > static_cast<uint32_t>(StaticHuffmanBlock::kMaxCodes))
            return 0;
        BlockFrequencies merged = a.freq;
        merged.Add(b.freq);
        uint64_t bits = Bits(merged);
        return bits < a.bits + b.bits ? a.bits + b.bits - bits : 0;
    };
    std::vector<uint64_t> savings;
    for (size_t i = 0; i + 1 < pieces.size(); ++i) savings.push_back(saving(i));
    for (;;) {
        size_t best = savings.size();
        for (size_t i = 0; i < savings.size(); ++i)
            if (savings[i] > 0 && (best == savings.size() || savings[i] > savings[best])) best = i;
        if (best == savings.size()) break;
        Piece& a = pieces[best];
        const Piece& b = pieces[best + 1];
        a.freq.Add(b.freq);
        a.bits = Bits(a.freq);
        a.codeEnd = b.codeEnd;
        a.byteEnd = b.byteEnd;
        pieces.erase(pieces.begin() + static_cast<long>(best) + 1);
        savings.erase(savings.begin() + static_cast<long>(best));
        if (best > 0) savings[best - 1] = saving(best - 1);
        if (best < savings.size()) savings[best] = saving(best);
    }
    return pieces;
}

void OptimalEncoder::WriteBlock(const ParsedCode* codes, uint32_t count, uint32_t byteBegin,
                                const BlockCodeLengths& lengths) {
    Replay(codes, count, byteBegin, [&](uint8_t c) { m_block.Literal(c); },
           [&](int length, uint32_t distance) { m_block.Match(length, distance); });
    m_block.Write(m_out, lengths);
}

}  // namespace

Status EncodeStaticHuffmanOptimal(ByteSource& input, ByteSink& output, int dictionaryBits,
                                  EncodedStream& result) {
    auto encoder = std::make_unique<OptimalEncoder>(input, output, dictionaryBits);
    return encoder->Run(result);
}

}  // namespace lzh
