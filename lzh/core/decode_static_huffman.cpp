// lh4 to lh7 and lhx: blocks of codes, each block preceded by its three Huffman tables (a table for
// the lengths of the main code, the main code of literals and match lengths, and the code of
// distance bit counts).
#include <cstdint>

#include "lzh/core/decoders.h"
#include "lzh/core/huffman_table.h"
#include "lzh/core/static_huffman_format.h"

namespace lzh {
namespace {

using namespace static_huffman;
const int kMainTableBits = 11;
const int kSmallTableBits = 8;

class StaticHuffmanDecoder {
  public:
    StaticHuffmanDecoder(MemberInput& in, int dictionaryBits)
        : m_in(in),
          m_dictionaryBits(dictionaryBits),
          // A distance code per bit of the window and one for distance 1, so that no code
          // reaches past the window (lh4 shares lh5's 14 codes); a table declaring more is
          // refused.
          m_distanceSymbols(dictionaryBits <= 13 ? 14 : dictionaryBits + 1),
          m_distanceCountBits(dictionaryBits <= 13 ? 4 : 5),
          m_main(kMainSymbols, kMainTableBits),
          m_lengths(kLengthSymbols, kSmallTableBits),
          m_distances(m_distanceSymbols, kSmallTableBits) {}

    Status Run(OutputWindow& window);

  private:
    bool ReadBitLengths(HuffmanTable& table, int symbols, int countBits, int zeroRunAfter);
    bool ReadMainLengths();
    bool ReadBlockHeader();

    MemberInput& m_in;
    int m_dictionaryBits;
    int m_distanceSymbols;
    int m_distanceCountBits;
    HuffmanTable m_main;
    HuffmanTable m_lengths;
    HuffmanTable m_distances;
};

// The code lengths of the length table and of the distance table: 3 bits each, 7 followed by a
// run of 1 bits for longer ones; after the third length of the length table, a 2-bit count of
// zero lengths.
bool StaticHuffmanDecoder::ReadBitLengths(HuffmanTable& table, int symbols, int countBits,
                                          int zeroRunAfter) {
    int n = static_cast<int>(m_in.Bits(countBits));
    if (n == 0) {
        int symbol = static_cast<int>(m_in.Bits(countBits));
        if (symbol >= symbols) return false;
        table.SetSingle(symbol);
        return true;
    }
    if (n > symbols) return false;
    uint8_t lengths[32] = {};
    int i = 0;
    while (i < n) {
        m_in.Refill();
        int len = static_cast<int>(m_in.Peek(3));
        if (len == 7) {
            uint32_t rest = m_in.Peek(20) << 15;  // the bits after the first three, top-aligned
            while ((rest & 0x80000000u) && len < 17) {
                ++len;
                rest <<= 1;
            }
            if (len > 16) return false;
            m_in.Skip(len - 3);
        } else {
            m_in.Skip(3);
        }
        lengths[i++] = static_cast<uint8_t>(len);
        if (i == zeroRunAfter) {
            // Encoders may count zeros past n; they are zero lengths either way.
            int zeros = static_cast<int>(m_in.Bits(2));
            while (zeros-- > 0) lengths[i++] = 0;
        }
    }
    return table.Build(lengths, symbols);
}

// The main code's lengths, coded with the length table: 0 to 2 are runs of zero lengths
// (1, 3 to 18, 20 to 531), others a length of the symbol minus 2.
bool StaticHuffmanDecoder::ReadMainLengths() {
    int n = static_cast<int>(m_in.Bits(kMainCountBits));
    if (n == 0) {
        int symbol = static_cast<int>(m_in.Bits(kMainCountBits));
        if (symbol >= kMainSymbols) return false;
        m_main.SetSingle(symbol);
        return true;
    }
    if (n > kMainSymbols) return false;
    uint8_t lengths[kMainSymbols] = {};
    int i = 0;
    while (i < n) {
        m_in.Refill();
        int c = m_lengths.Decode(m_in);
        if (c < 0) return false;
        if (c > 2) {
            lengths[i++] = static_cast<uint8_t>(c - 2);
            continue;
        }
        int zeros = c == 0   ? 1
                    : c == 1 ? static_cast<int>(m_in.Bits(4)) + 3
                             : static_cast<int>(m_in.Bits(kMainCountBits)) + 20;
        if (i + zeros > kMainSymbols) return false;
        i += zeros;  // already zero
    }
    return m_main.Build(lengths, kMainSymbols);
}

bool StaticHuffmanDecoder::ReadBlockHeader() {
    return ReadBitLengths(m_lengths, kLengthSymbols, kLengthCountBits, 3) && ReadMainLengths() &&
           ReadBitLengths(m_distances, m_distanceSymbols, m_distanceCountBits, -1);
}

Status StaticHuffmanDecoder::Run(OutputWindow& window) {
    window.FillHistory(' ', size_t{1} << m_dictionaryBits);
    uint32_t blockLeft = 0;
    while (!window.Done()) {
        uint8_t* out = window.Position();
        uint8_t* const limit = window.Limit();
        const bool clip = window.MemberEndsAtLimit();
        while (out < limit) {
            if (blockLeft == 0) {
                blockLeft = m_in.Bits(16);
                if (blockLeft == 0) blockLeft = 0x10000;
                if (!ReadBlockHeader() || m_in.InputStatus() != Status::Ok) {
                    Status s = m_in.InputStatus();
                    return s == Status::Ok ? Status::CorruptData : s;
                }
            }
            // The block's codes, with the bit stream and tables in locals.
            LocalBits bits(m_in);
            const uint32_t* mainTable = m_main.Entries();
            const uint32_t* distanceTable = m_distances.Entries();
            while (blockLeft > 0 && out < limit) {
                bits.Refill();
                --blockLeft;
                int c = HuffmanTable::DecodeWith(mainTable, kMainTableBits, bits);
                if (c < 256) {
                    if (c < 0) return Status::CorruptData;
                    *out++ = static_cast<uint8_t>(c);
                    continue;
                }
                size_t len = static_cast<size_t>(c - 256 + kMinMatch);
                int p = HuffmanTable::DecodeWith(distanceTable, kSmallTableBits, bits);
                if (p < 0) return Status::CorruptData;
                size_t dist = p;
                if (p > 1) {
                    dist = (size_t{1} << (p - 1)) + bits.Peek(p - 1);
                    bits.Skip(p - 1);
                }
                if (clip && len > static_cast<size_t>(limit - out))
                    len = static_cast<size_t>(limit - out);
                out = OutputWindow::CopyMatch(out, dist + 1, len);
            }
        }
        if (!window.Advance(out)) return Status::WriteError;
        if (m_in.InputStatus() != Status::Ok) return m_in.InputStatus();
    }
    return m_in.InputStatus();
}

}  // namespace

Status DecodeStaticHuffman(MemberInput& in, OutputWindow& out, int dictionaryBits) {
    StaticHuffmanDecoder decoder(in, dictionaryBits);
    return decoder.Run(out);
}

}  // namespace lzh
