// lh5, lh6 and lh7, fast: LZ77 with lazy matching over hash chains, in blocks of a fixed
// number of codes.
#include <memory>

#include "lzh/core/crc16.h"
#include "lzh/encoder/bit_writer.h"
#include "lzh/encoder/encoders.h"
#include "lzh/encoder/match_finder.h"
#include "lzh/encoder/static_huffman_block.h"

namespace lzh {
namespace {

// Codes per block: large enough that the tables cost little, small enough to follow changes
// in the data.
constexpr int kBlockCodes = 16384;
// Hash chain steps per search; a match this long already ends the search for a longer one.
constexpr int kMaxChain = 64;
constexpr int kGoodMatch = 64;

class StaticHuffmanEncoder {
  public:
    StaticHuffmanEncoder(ByteSink& sink, int dictionaryBits)
        : m_out(sink), m_block(dictionaryBits) {}

    void Literal(uint8_t c) {
        m_block.Literal(c);
        if (m_block.Count() == kBlockCodes) m_block.Write(m_out);
    }
    void Match(int length, uint32_t distance) {
        m_block.Match(length, distance);
        if (m_block.Count() == kBlockCodes) m_block.Write(m_out);
    }
    bool Finish(uint64_t& packedSize) {
        m_block.Write(m_out);
        packedSize = m_out.BytesWritten();
        return m_out.Finish();
    }

  private:
    BitWriter m_out;
    StaticHuffmanBlock m_block;
};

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
