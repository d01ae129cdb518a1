/*
 * Builds LZH test input that the library's decoders must accept. It has greedy compressors for lh1
 * (adaptive Huffman over the core Lh1Tree), lzs and lz5 (matches written as ring positions), a
 * fixed-code static-Huffman writer for token lists, and member headers of levels 0 to 3 with
 * chained extended headers. Every compressor calls FindMatch, which tries each earlier distance in
 * turn. MakeMember lays the header out with zeros in its size, checksum and CRC fields, then
 * patches them once the bytes they cover are known.
 */
#include "lzh/tests/test_encoder.h"

#include <algorithm>

#include "lzh/core/crc16.h"
#include "lzh/core/lh1_tree.h"

namespace lzh_testing {
namespace {

// Packs bits most-significant first into whole bytes.
class BitWriter {
  public:
    // Writes the low bits of value, highest first: Put(5, 3) appends 1, 0, 1.
    void Put(uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            m_byte = static_cast<uint8_t>((m_byte << 1) | ((value >> i) & 1));
            if (++m_count == 8) Flush();
        }
    }
    std::string Finish() {
        if (m_count) {
            // A partial last byte is padded with zero bits on the right, so the pending bits 101
            // become 10100000.
            m_byte = static_cast<uint8_t>(m_byte << (8 - m_count));
            Flush();
        }
        return m_out;
    }

  private:
    void Flush() {
        m_out += static_cast<char>(m_byte);
        m_byte = 0;
        m_count = 0;
    }
    std::string m_out;
    uint8_t m_byte = 0;
    int m_count = 0;
};

// The longest earlier match at pos within maxDistance (distance 1..maxDistance).
void FindMatch(const std::string& d, size_t pos, size_t maxDistance, size_t maxLength,
               size_t& bestDistance, size_t& bestLength) {
    bestLength = 0;
    bestDistance = 0;
    // The comparison reads d itself, so a match may overlap the bytes it produces: in "aaaa" at
    // pos 1, distance 1 gives length 3. limit keeps the match inside d.
    size_t limit = std::min(maxLength, d.size() - pos);
    for (size_t dist = 1; dist <= maxDistance && dist <= pos; ++dist) {
        size_t len = 0;
        while (len < limit && d[pos - dist + len] == d[pos + len]) ++len;
        // Strictly greater keeps the smallest distance among equally long matches.
        if (len > bestLength) {
            bestLength = len;
            bestDistance = dist;
        }
    }
}

void PutLe(std::string& s, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Folder separators as 0xFF, the second bytes of double-byte characters left alone.
std::string WithFF(std::string s) {
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // A code page 932 lead byte makes the loop skip its trail byte, which may be 0x5C ('\').
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))
            ++i;
        else if (c == '\\')
            s[i] = '\xFF';
    }
    return s;
}

std::string Utf16Le(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) PutLe(out, c, 2);
    return out;
}

// An extended header: type, data, and (filled in later) the size of the next one.
std::string Extension(uint8_t type, const std::string& data, int sizeWidth) {
    std::string e(1, static_cast<char>(type));
    e += data;
    e += std::string(static_cast<size_t>(sizeWidth), '\0');
    return e;
}

// Chains the extensions: each one's trailing field holds the size of the next.
std::string Chain(const std::vector<std::string>& extensions, int sizeWidth, uint64_t& firstSize) {
    std::string out;
    // The first extension's size is returned apart because it goes into the base header, not into
    // an earlier extension.
    firstSize = extensions.empty() ? 0 : extensions[0].size();
    for (size_t i = 0; i < extensions.size(); ++i) {
        std::string e = extensions[i];
        uint64_t next = i + 1 < extensions.size() ? extensions[i + 1].size() : 0;
        std::string field;
        PutLe(field, next, sizeWidth);
        // Overwrites the zero placeholder that Extension reserved at the end; the last extension
        // gets 0, which ends the chain.
        e.replace(e.size() - static_cast<size_t>(sizeWidth), static_cast<size_t>(sizeWidth), field);
        out += e;
    }
    return out;
}

}  // namespace

uint16_t Crc16(const std::string& data) {
    return lzh::UpdateCrc16(0, reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

std::string EncodeLh1(const std::string& d) {
    lzh::Lh1Tree tree;
    const lzh::Lh1DistanceCode& code = lzh::GetLh1DistanceCode();
    BitWriter out;
    auto putSymbol = [&](int symbol) {
        std::vector<int> bits;
        // Walks from the symbol's leaf up to kRoot, taking at each node its offset from its
        // parent's Child as one bit; reversed, these bits run from the root down.
        int node = tree.LeafParent(symbol);
        while (node != lzh::Lh1Tree::kRoot) {
            int parent = tree.Parent(node);
            bits.push_back(node - tree.Child(parent));
            node = parent;
        }
        for (auto it = bits.rbegin(); it != bits.rend(); ++it)
            out.Put(static_cast<uint32_t>(*it), 1);
        // The tree adapts only after the symbol's bits are written, so the code used is the one
        // the tree held before this symbol.
        tree.Update(symbol);
    };
    size_t pos = 0;
    while (pos < d.size()) {
        size_t dist, len;
        FindMatch(d, pos, 4096, 60, dist, len);
        if (len >= 3) {
            // Match lengths 3 to 60 become symbols 256 to 313.
            putSymbol(static_cast<int>(256 + len - 3));
            // Distance minus one is split into an upper part coded through the lh1 distance table
            // and six plain low bits: distance 200 gives v 199, upper part 3, low bits 7.
            size_t v = dist - 1;
            out.Put(code.code[v >> 6], code.length[v >> 6]);
            out.Put(static_cast<uint32_t>(v & 63), 6);
            pos += len;
        } else {
            putSymbol(static_cast<uint8_t>(d[pos]));
            ++pos;
        }
    }
    return out.Finish();
}

std::string EncodeLzs(const std::string& d) {
    BitWriter out;
    // Positions count in a 2048-byte ring that starts at 2031, and a match is written as the ring
    // position it starts at: distance 5 at position 2031 gives 2026, with the mask covering
    // wrap-around. Flag 0 marks a match, 1 a literal, and length minus 2 in four bits covers
    // lengths 2 to 17.
    size_t ringPos = 2048 - 17;
    size_t pos = 0;
    while (pos < d.size()) {
        size_t dist, len;
        FindMatch(d, pos, 2047, 17, dist, len);
        if (len >= 2) {
            out.Put(0, 1);
            out.Put(static_cast<uint32_t>((ringPos - dist) & 2047), 11);
            out.Put(static_cast<uint32_t>(len - 2), 4);
        } else {
            len = 1;
            out.Put(1, 1);
            out.Put(static_cast<uint8_t>(d[pos]), 8);
        }
        pos += len;
        ringPos += len;
    }
    return out.Finish();
}

std::string EncodeLz5(const std::string& d) {
    std::string out;
    // Ring of 4096 bytes starting at 4078; each group of up to eight items follows a flag byte,
    // written as zero and patched once the group is done, with a set bit marking a literal.
    size_t ringPos = 4096 - 18;
    size_t pos = 0;
    while (pos < d.size()) {
        size_t flagAt = out.size();
        out += '\0';
        uint8_t flags = 0;
        for (int bit = 0; bit < 8 && pos < d.size(); ++bit) {
            size_t dist, len;
            FindMatch(d, pos, 4095, 18, dist, len);
            if (len >= 3) {
                size_t p = (ringPos - dist) & 4095;
                out += static_cast<char>(p & 0xFF);
                // The 12-bit position is split: low eight bits in the first byte, high four in the
                // upper half of the second, length minus 3 in its lower half. Position 0xABC with
                // length 5 gives bytes 0xBC, 0xA2.
                out += static_cast<char>(((p >> 4) & 0xF0) | (len - 3));
            } else {
                len = 1;
                flags = static_cast<uint8_t>(flags | (1u << bit));
                out += d[pos];
            }
            pos += len;
            ringPos += len;
        }
        out[flagAt] = static_cast<char>(flags);
    }
    return out;
}

std::string MakeMember(const TestMember& s) {
    const uint16_t crc = Crc16(s.original);
    std::string h;
    // Levels 0 and 1 share a header whose first byte is its size without those two bytes and whose
    // second is an 8-bit sum of the rest.
    if (s.level == 0 || s.level == 1) {
        std::string extensions;
        uint64_t firstSize = 0;
        if (s.level == 1) {
            std::vector<std::string> ext;
            if (!s.directory.empty()) ext.push_back(Extension(0x02, WithFF(s.directory + "\\"), 2));
            extensions = Chain(ext, 2, firstSize);
        }
        h += '\0';  // size, below
        h += '\0';  // checksum, below
        h += s.method;
        // At level 1 the packed size also counts the extended headers between header and data.
        PutLe(h, s.packed.size() + extensions.size(), 4);
        PutLe(h, s.original.size(), 4);
        PutLe(h, s.time, 4);
        h += s.level == 0 ? '\x20' : '\x20';
        h += static_cast<char>(s.level);
        h += static_cast<char>(s.name.size());
        h += s.name;
        PutLe(h, crc, 2);
        if (s.level == 1) {
            h += 'M';
            PutLe(h, firstSize, 2);
        }
        // The size fits one byte, and the sum covers every byte from offset 2, wrapping modulo
        // 256.
        h[0] = static_cast<char>(h.size() - 2);
        uint8_t sum = 0;
        for (size_t i = 2; i < h.size(); ++i)
            sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(h[i]));
        h[1] = static_cast<char>(sum);
        return h + extensions + s.packed;
    }
    const bool level3 = s.level == 3;
    const int width = level3 ? 4 : 2;
    std::vector<std::string> ext;
    // The CRC extension comes first and holds zeros while the header CRC is computed, then is
    // patched at crcOffset.
    ext.push_back(Extension(0x00, std::string(2, '\0'), width));  // header CRC, below
    ext.push_back(Extension(0x01, s.name, width));
    if (!s.directory.empty()) ext.push_back(Extension(0x02, WithFF(s.directory + "\\"), width));
    if (!s.unicodeName.empty()) ext.push_back(Extension(0x44, Utf16Le(s.unicodeName), width));
    uint64_t firstSize = 0;
    std::string chain = Chain(ext, width, firstSize);
    // The first field is 4 at level 3; at level 2 it is the total header size, patched once the
    // chain is appended.
    if (level3)
        PutLe(h, 4, 2);
    else
        PutLe(h, 0, 2);  // level 2: total size, below
    h += s.method;
    PutLe(h, s.packed.size(), 4);
    PutLe(h, s.original.size(), 4);
    PutLe(h, s.time, 4);
    h += '\x20';
    h += static_cast<char>(s.level);
    PutLe(h, crc, 2);
    h += 'M';
    if (level3) {
        // The level 3 base header is 32 bytes: 2+5+4+4+4+1+1+2+1+4+4, so this is the total header
        // size.
        PutLe(h, 32 + chain.size(), 4);
        PutLe(h, firstSize, 4);
    } else {
        PutLe(h, firstSize, 2);
    }
    // The chain starts at h.size(), and the first extension is the CRC one, so +1 skips its type
    // byte to reach the CRC field.
    size_t crcOffset = h.size() + 1;
    h += chain;
    if (!level3) {
        h[0] = static_cast<char>(h.size() & 0xFF);
        h[1] = static_cast<char>(h.size() >> 8);
    }
    uint16_t headerCrc = Crc16(h);
    h[crcOffset] = static_cast<char>(headerCrc & 0xFF);
    h[crcOffset + 1] = static_cast<char>(headerCrc >> 8);
    return h + s.packed;
}

// Static-Huffman streams with fixed-length codes: every symbol of the code-length table 5
// bits, every main symbol (literals, then match lengths from 3) 9 bits, every distance code
// 5 bits; with canonical codes a symbol's code is then its number.
std::string EncodeStaticHuffman(const std::vector<LzToken>& tokens, int dictionaryBits) {
    const int kMainSymbols = 510, kLengthSymbols = 19, kCodeBits = 5, kMainBits = 9;
    // The distance count field is 4 bits for windows up to 2^13, 5 bits above.
    const int distanceCountBits = dictionaryBits <= 13 ? 4 : 5;
    int distanceSymbols = dictionaryBits <= 13 ? 14 : dictionaryBits + 1;
    auto distanceCode = [](uint32_t distance) {
        uint32_t d = distance - 1;
        int p = 0;
        while ((d >> p) != 0) ++p;
        // Distance 6 gives d 5 (binary 101), so p is 3.
        return p;  // 0 for distance 1, else the bit width of distance - 1
    };
    // The table grows to cover any distance in the tokens, even one past the window.
    for (const LzToken& t : tokens)
        if (t.distance) distanceSymbols = std::max(distanceSymbols, distanceCode(t.distance) + 1);

    BitWriter out;
    // A block holds at most 0xFFFF tokens because its count is written in 16 bits.
    const size_t kBlock = 0xFFFF;
    for (size_t start = 0; start < tokens.size(); start += kBlock) {
        const size_t end = std::min(tokens.size(), start + kBlock);
        out.Put(static_cast<uint32_t>(end - start), 16);
        out.Put(kLengthSymbols, 5);
        for (int i = 0; i < kLengthSymbols; ++i) {
            // Every one of the 19 code-length symbols gets length 5, written in 3 bits; after the
            // third comes a 2-bit count of zero lengths to skip, here 0.
            out.Put(kCodeBits, 3);
            if (i == 2) out.Put(0, 2);  // no run of zero lengths after the third
        }
        out.Put(kMainSymbols, 9);
        // Each of the 510 main codes gets length 9, written as code-length symbol 9 + 2 in five
        // bits.
        for (int i = 0; i < kMainSymbols; ++i) out.Put(kMainBits + 2, kCodeBits);
        out.Put(static_cast<uint32_t>(distanceSymbols), distanceCountBits);
        for (int i = 0; i < distanceSymbols; ++i) out.Put(kCodeBits, 3);
        for (size_t k = start; k < end; ++k) {
            const LzToken& t = tokens[k];
            if (!t.distance) {
                out.Put(t.literal, kMainBits);
                continue;
            }
            out.Put(256u + t.length - 3u, kMainBits);
            const int p = distanceCode(t.distance);
            out.Put(static_cast<uint32_t>(p), kCodeBits);
            // Code p stands for a top bit with p - 1 extra bits below it: distance 6 has p 3 and
            // writes 5 - 4 = 1 in two bits; distances 1 and 2 (p 0 and 1) have no extra bits.
            if (p > 1) out.Put((t.distance - 1) - (1u << (p - 1)), p - 1);
        }
    }
    return out.Finish();
}

std::string ExpandTokens(const std::vector<LzToken>& tokens, int dictionaryBits) {
    const size_t history = size_t{1} << dictionaryBits;
    // A window of spaces comes first, so matches reaching before the first byte read spaces; it is
    // cut off at the end.
    std::string out(history, ' ');
    for (const LzToken& t : tokens) {
        if (!t.distance) {
            out += static_cast<char>(t.literal);
            continue;
        }
        // Copies byte by byte, so a match longer than its distance repeats the bytes it has just
        // written.
        for (uint16_t i = 0; i < t.length; ++i) out += out[out.size() - t.distance];
    }
    return out.substr(history);
}

std::string MakeArchive(const std::vector<std::string>& members) {
    std::string a;
    for (const std::string& m : members) a += m;
    // A single zero byte ends the archive.
    return a + '\0';
}

std::string MakeEncodedMember(const std::string& method, int level, const std::string& name,
                              const std::string& data) {
    TestMember s;
    s.method = method;
    s.level = level;
    s.name = name;
    s.original = data;
    // Any other method, -lz4- included, stores the data unchanged.
    if (method == "-lh1-")
        s.packed = EncodeLh1(data);
    else if (method == "-lzs-")
        s.packed = EncodeLzs(data);
    else if (method == "-lz5-")
        s.packed = EncodeLz5(data);
    else
        s.packed = data;
    return MakeMember(s);
}

}  // namespace lzh_testing
