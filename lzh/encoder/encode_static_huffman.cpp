// lh5, lh6 and lh7: LZ77 with lazy matching over hash chains, in blocks of codes, each block
// preceded by its three Huffman tables (the lengths' table, the main code of literals and match
// lengths, and the code of distance bit counts), as the decoders in lzh/core read them.
#include <cstring>
#include <memory>

#include "lzh/core/crc16.h"
#include "lzh/core/static_huffman_format.h"
#include "lzh/encoder/bit_writer.h"
#include "lzh/encoder/encoders.h"
#include "lzh/encoder/huffman_lengths.h"
#include "lzh/encoder/match_finder.h"

namespace lzh {
namespace {

using namespace static_huffman;

constexpr int kMaxDistanceSymbols = 17;
// Codes per block: large enough that the tables cost little, small enough to follow changes
// in the data (the count is a 16-bit field).
constexpr int kBlockCodes = 16384;
// Hash chain steps per search; a match this long already ends the search for a longer one.
constexpr int kMaxChain = 64;
constexpr int kGoodMatch = 64;

int BitLength(uint32_t v) { return v == 0 ? 0 : 32 - __builtin_clz(v); }

class StaticHuffmanEncoder {
  public:
    StaticHuffmanEncoder(ByteSink& sink, int dictionaryBits)
        : m_out(sink),
          m_distanceSymbols(dictionaryBits <= 13 ? 14 : dictionaryBits + 1),
          m_distanceCountBits(dictionaryBits <= 13 ? 4 : 5) {}

    void Literal(uint8_t c) {
        m_codes[m_count] = c;
        ++m_mainFreq[c];
        if (++m_count == kBlockCodes) WriteBlock();
    }
    void Match(int length, uint32_t distance) {
        uint32_t d = distance - 1;
        m_codes[m_count] = static_cast<uint16_t>(256 + length - MatchFinder::kMinMatch);
        m_distances[m_count] = static_cast<uint16_t>(d);
        ++m_mainFreq[m_codes[m_count]];
        ++m_distanceFreq[BitLength(d)];
        if (++m_count == kBlockCodes) WriteBlock();
    }
    bool Finish(uint64_t& packedSize) {
        if (m_count) WriteBlock();
        packedSize = m_out.BytesWritten();
        return m_out.Finish();
    }

  private:
    void WriteBlock();
    void WriteSmallTable(const uint8_t* lengths, int symbols, int countBits, int zeroRunAfter);
    void CountMainLengths(uint32_t* frequencies) const;
    void WriteMainLengths();

    BitWriter m_out;
    const int m_distanceSymbols;
    const int m_distanceCountBits;
    uint16_t m_codes[kBlockCodes];
    uint16_t m_distances[kBlockCodes];
    int m_count = 0;
    uint32_t m_mainFreq[kMainSymbols] = {};
    uint32_t m_distanceFreq[kMaxDistanceSymbols] = {};
    uint8_t m_mainLen[kMainSymbols];
    uint16_t m_mainCode[kMainSymbols];
    uint8_t m_lengthLen[kLengthSymbols];
    uint16_t m_lengthCode[kLengthSymbols];
    uint8_t m_distanceLen[kMaxDistanceSymbols];
    uint16_t m_distanceCode[kMaxDistanceSymbols];
    int m_mainUsed = 0;
};

// The main lengths as the lengths' table codes them: runs of zero lengths (code 0 for one,
// 1 for 3 to 18, 2 for 20 and more), other lengths as length + 2.
template <typename Emit>
void WalkMainLengths(const uint8_t* lengths, int n, Emit emit) {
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
        if (run <= 2) {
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

void StaticHuffmanEncoder::CountMainLengths(uint32_t* frequencies) const {
    WalkMainLengths(m_mainLen, UsedCount(m_mainLen, kMainSymbols),
                    [&](int code, int, int) { ++frequencies[code]; });
}

// Lengths of the lengths' table and of the distance table: 3 bits each, 7 and longer as 7 and
// a run of 1 bits ended by a 0; after the third length of the lengths' table, a 2-bit count of
// zero lengths that follow.
void StaticHuffmanEncoder::WriteSmallTable(const uint8_t* lengths, int symbols, int countBits,
                                           int zeroRunAfter) {
    int n = UsedCount(lengths, symbols);
    m_out.Put(static_cast<uint32_t>(n), countBits);
    int i = 0;
    while (i < n) {
        int len = lengths[i++];
        if (len < 7) {
            m_out.Put(static_cast<uint32_t>(len), 3);
        } else {
            // len - 3 bits: 111, then len - 7 ones, then a zero.
            m_out.Put(((1u << (len - 4)) - 1) << 1, len - 3);
        }
        if (i == zeroRunAfter) {
            int zeros = 0;
            while (zeros < 3 && i < n && lengths[i] == 0) {
                ++zeros;
                ++i;
            }
            m_out.Put(static_cast<uint32_t>(zeros), 2);
        }
    }
}

void StaticHuffmanEncoder::WriteMainLengths() {
    int n = UsedCount(m_mainLen, kMainSymbols);
    m_out.Put(static_cast<uint32_t>(n), kMainCountBits);
    WalkMainLengths(m_mainLen, n, [&](int code, int extra, int extraBits) {
        m_out.Put(m_lengthCode[code], m_lengthLen[code]);
        if (extraBits) m_out.Put(static_cast<uint32_t>(extra), extraBits);
    });
}

void StaticHuffmanEncoder::WriteBlock() {
    m_out.Put(static_cast<uint32_t>(m_count), 16);
    m_mainUsed = MakeCodeLengths(m_mainFreq, kMainSymbols, m_mainLen);
    if (m_mainUsed < 2) {
        // One symbol only: no lengths' table, the main table as that symbol alone.
        int symbol = 0;
        while (m_mainFreq[symbol] == 0) ++symbol;
        m_out.Put(0, kLengthCountBits);
        m_out.Put(0, kLengthCountBits);
        m_out.Put(0, kMainCountBits);
        m_out.Put(static_cast<uint32_t>(symbol), kMainCountBits);
    } else {
        uint32_t lengthFreq[kLengthSymbols] = {};
        CountMainLengths(lengthFreq);
        if (MakeCodeLengths(lengthFreq, kLengthSymbols, m_lengthLen) < 2) {
            int symbol = 0;
            while (lengthFreq[symbol] == 0) ++symbol;
            m_out.Put(0, kLengthCountBits);
            m_out.Put(static_cast<uint32_t>(symbol), kLengthCountBits);
        } else {
            WriteSmallTable(m_lengthLen, kLengthSymbols, kLengthCountBits, 3);
        }
        MakeCodes(m_lengthLen, kLengthSymbols, m_lengthCode);
        WriteMainLengths();
    }
    MakeCodes(m_mainLen, kMainSymbols, m_mainCode);

    int distanceUsed = MakeCodeLengths(m_distanceFreq, m_distanceSymbols, m_distanceLen);
    if (distanceUsed < 2) {
        // One distance code or none: written as a code of two 1-bit symbols rather than as a
        // single symbol, which jlha misreads in lh5 blocks.
        int symbol = 0;
        while (symbol < m_distanceSymbols - 1 && m_distanceFreq[symbol] == 0) ++symbol;
        m_distanceLen[symbol] = 1;
        m_distanceLen[symbol == 0 ? 1 : 0] = 1;
    }
    WriteSmallTable(m_distanceLen, m_distanceSymbols, m_distanceCountBits, -1);
    MakeCodes(m_distanceLen, m_distanceSymbols, m_distanceCode);

    for (int i = 0; i < m_count; ++i) {
        int c = m_codes[i];
        m_out.Put(m_mainCode[c], m_mainLen[c]);
        if (c < 256) continue;
        uint32_t d = m_distances[i];
        int p = BitLength(d);
        m_out.Put(m_distanceCode[p], m_distanceLen[p]);
        if (p > 1) m_out.Put(d & ((1u << (p - 1)) - 1), p - 1);
    }
    m_count = 0;
    std::memset(m_mainFreq, 0, sizeof m_mainFreq);
    std::memset(m_distanceFreq, 0, sizeof m_distanceFreq);
}

}  // namespace

Status EncodeStaticHuffman(ByteSource& input, ByteSink& output, int dictionaryBits,
                           EncodedStream& result) {
    auto finder = std::make_unique<MatchFinder>(input, dictionaryBits, kMaxChain);
    auto encoder = std::make_unique<StaticHuffmanEncoder>(output, dictionaryBits);
    // Lazy matching: a match is taken only when the next position does not start a longer one.
    int pendingLength = 0;
    uint32_t pendingDistance = 0;
    uint8_t pendingByte = 0;
    bool havePending = false;
    for (;;) {
        if (!finder->Fill()) return Status::ReadError;
        if (finder->AtEnd()) break;
        uint32_t distance = 0;
        int length = 0;
        if (!havePending || pendingLength < kGoodMatch)
            length = finder->FindMatch(havePending ? pendingLength : 0, distance);
        if (havePending && pendingLength >= MatchFinder::kMinMatch && length == 0) {
            // The match found one position back stands; it began there.
            encoder->Match(pendingLength, pendingDistance);
            for (int k = 1; k < pendingLength; ++k) {
                if (k > 1 && !finder->Fill()) return Status::ReadError;
                finder->Advance();
            }
            havePending = false;
            continue;
        }
        if (havePending) encoder->Literal(pendingByte);
        pendingByte = finder->Current();
        pendingLength = length;
        pendingDistance = distance;
        havePending = true;
        finder->Advance();
    }
    if (havePending) {
        if (pendingLength >= MatchFinder::kMinMatch) {
            encoder->Match(pendingLength, pendingDistance);
        } else {
            encoder->Literal(pendingByte);
        }
    }
    result.originalSize = finder->BytesRead();
    result.crc = finder->Crc();
    return encoder->Finish(result.packedSize) ? Status::Ok : Status::WriteError;
}

Status EncodeStored(ByteSource& input, ByteSink& output, EncodedStream& result) {
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[1 << 16]);
    result = EncodedStream();
    for (;;) {
        long got = input.Read(buffer.get(), 1 << 16);
        if (got < 0) return Status::ReadError;
        if (got == 0) return Status::Ok;
        result.crc = UpdateCrc16(result.crc, buffer.get(), static_cast<size_t>(got));
        result.originalSize += static_cast<uint64_t>(got);
        result.packedSize += static_cast<uint64_t>(got);
        if (!output.Write(buffer.get(), static_cast<size_t>(got))) return Status::WriteError;
    }
}

}  // namespace lzh
