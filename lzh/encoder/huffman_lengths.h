#pragma once
// Code lengths and canonical codes for the Huffman tables of the static-Huffman methods: lengths
// at most 16 bits and a complete code (every decoder, ours and the classic ones, builds its
// tables from a complete code), codes assigned as the decoders assign them.
#include <cstdint>

namespace lzh {

constexpr int kMaxCodeLength = 16;
constexpr int kMaxCodeSymbols = 512;  // count is at most this (the main code has 510)

// Lengths for symbols [0, count) from their frequencies. Returns how many symbols are used;
// when fewer than two are, every length is 0 (the table is written as a single symbol).
int MakeCodeLengths(const uint32_t* frequencies, int count, uint8_t* lengths);
// Lengths for the used symbols (at least two) that make a complete code and come near the least
// sum of frequency × length + lengthPrices[length] over them: the code's bits plus what each
// length costs where the lengths are written. Unused symbols get 0.
void MakePricedCodeLengths(const uint32_t* frequencies, int count,
                           const double (&lengthPrices)[kMaxCodeLength + 1], uint8_t* lengths);
// Codes from lengths: shorter codes first, within a length in symbol order.
void MakeCodes(const uint8_t* lengths, int count, uint16_t* codes);

}  // namespace lzh
