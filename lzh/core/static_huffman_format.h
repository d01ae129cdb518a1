#pragma once
// The block format shared by lh4 to lh7 and lhx, as both the decoder and the encoder see it:
// a main code of 256 literals and match lengths 3 to 256, sent as a table of code lengths that
// is itself coded by a small code of length symbols.
namespace lzh {
namespace static_huffman {

constexpr int kMainSymbols = 510;  // 256 literals and match lengths 3 to 256
constexpr int kMainCountBits = 9;
constexpr int kLengthSymbols = 19;
constexpr int kLengthCountBits = 5;
constexpr int kMinMatch = 3;

}  // namespace static_huffman
}  // namespace lzh
