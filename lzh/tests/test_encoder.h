#pragma once
// A test-only encoder for what no packaged tool writes: lh1, lzs and lz5 streams (greedy
// matching, correct rather than small) and member headers of every level, including level 3,
// UTF-16 names and directory extended headers.
#include <cstdint>
#include <string>
#include <vector>

namespace lzh_testing {

std::string EncodeLh1(const std::string& data);
std::string EncodeLzs(const std::string& data);
std::string EncodeLz5(const std::string& data);

uint16_t Crc16(const std::string& data);

// One command of a static-Huffman stream (lh4 to lh7, lhx): a literal byte, or a match of
// length 3 to 256 copied from distance bytes back.
struct LzToken {
    uint8_t literal = 0;
    uint32_t distance = 0;  // 0 for a literal
    uint16_t length = 0;
    static LzToken Literal(uint8_t byte) { return {byte, 0, 0}; }
    static LzToken Match(uint32_t distance, uint16_t length) { return {0, distance, length}; }
};
// The commands as a static-Huffman stream of the method with that window (dictionaryBits 19
// for lhx), every code of fixed length. A distance past the window is written as it is, with
// a distance table declaring as many codes as it needs.
std::string EncodeStaticHuffman(const std::vector<LzToken>& tokens, int dictionaryBits);
// What a decoder makes of the commands: the history before the first byte holds spaces.
std::string ExpandTokens(const std::vector<LzToken>& tokens, int dictionaryBits);

struct TestMember {
    std::string method = "-lh0-";
    int level = 0;
    std::string name;            // code page 932; levels 0 and 1 may hold '\' separated folders
    std::string directory;       // levels 1 to 3: a directory extended header ('\' becomes 0xFF)
    std::u16string unicodeName;  // levels 2 and 3: a UTF-16 name extended header
    std::string packed;          // the compressed data
    std::string original;        // for the size and the CRC
    uint32_t time = 0x5A8C6000;  // DOS time (levels 0, 1) or Unix time (levels 2, 3)
};

// One member: header and compressed data.
std::string MakeMember(const TestMember& member);
// Members followed by the end-of-archive byte.
std::string MakeArchive(const std::vector<std::string>& members);
// A member with the data stored or encoded with the method ("-lh0-", "-lh1-", "-lzs-",
// "-lz5-", "-lz4-").
std::string MakeEncodedMember(const std::string& method, int level, const std::string& name,
                              const std::string& data);

}  // namespace lzh_testing
