// Code lengths every reader accepts: a complete code (Kraft's sum exactly one), no length over
// 16 bits, a length for each used symbol and none for the others; from Huffman's construction
// and from lengths priced by what each length value costs in the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lzh/encoder/huffman_lengths.h"

namespace {

using lzh::kMaxCodeLength;

struct Shape {
    const char* name;
    std::vector<uint32_t> frequencies;
};

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    shapes.push_back({"two symbols", {5, 0, 0, 1}});
    shapes.push_back({"all equal", std::vector<uint32_t>(510, 7)});
    std::vector<uint32_t> fibonacci(40, 0);  // deeper than 16 bits unless limited
    uint32_t a = 1, b = 1;
    for (size_t i = 0; i < 30; ++i, b += a, a = b - a) fibonacci[i + 5] = a;
    shapes.push_back({"fibonacci", fibonacci});
    std::vector<uint32_t> text(510, 0);  // many common symbols and a tail of rare ones
    uint32_t seed = 9;
    for (size_t i = 0; i < text.size(); i += 1 + i % 3) {
        seed = seed * 1103515245u + 12345u;
        text[i] = i < 128 ? 50 + (seed >> 20) % 900 : 1 + (seed >> 28);
    }
    shapes.push_back({"text-like", text});
    return shapes;
}

void ExpectReadable(const std::vector<uint32_t>& f, const uint8_t* lengths) {
    uint64_t kraft = 0;
    for (size_t s = 0; s < f.size(); ++s) {
        EXPECT_EQ(f[s] != 0, lengths[s] != 0) << "symbol " << s;
        EXPECT_LE(lengths[s], kMaxCodeLength) << "symbol " << s;
        if (lengths[s]) kraft += uint64_t{1} << (kMaxCodeLength - lengths[s]);
    }
    EXPECT_EQ(kraft, uint64_t{1} << kMaxCodeLength);
}

TEST(CodeLengths, HuffmanAndPricedLengthsMakeCompleteLimitedCodes) {
    // Prices as a block's table might give them: short and middle lengths cheap, others dear.
    double flat[kMaxCodeLength + 1] = {};
    double skewed[kMaxCodeLength + 1];
    for (int len = 0; len <= kMaxCodeLength; ++len) skewed[len] = len >= 4 && len <= 9 ? 2 : 7;
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const std::vector<uint32_t>& f = shape.frequencies;
        const int n = static_cast<int>(f.size());
        std::vector<uint8_t> huffman(f.size()), pricedFlat(f.size()), pricedSkewed(f.size());
        lzh::MakeCodeLengths(f.data(), n, huffman.data());
        lzh::MakePricedCodeLengths(f.data(), n, flat, pricedFlat.data());
        lzh::MakePricedCodeLengths(f.data(), n, skewed, pricedSkewed.data());
        ExpectReadable(f, huffman.data());
        ExpectReadable(f, pricedFlat.data());
        ExpectReadable(f, pricedSkewed.data());
    }
}

}  // namespace
