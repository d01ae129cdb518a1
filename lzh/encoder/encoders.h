#pragma once
// The encoders of the methods this library writes. Each reads the whole input, writes the
// compressed stream to the sink and reports the input's size and CRC-16. Memory is fixed by the
// method, whatever the input's length.
#include <cstdint>

#include "lzh/core/byte_source.h"
#include "lzh/core/status.h"

namespace lzh {

struct EncodedStream {
    uint64_t originalSize = 0;
    uint64_t packedSize = 0;
    uint16_t crc = 0;
};

// lh5 (dictionaryBits 13), lh6 (15) and lh7 (16). ReadError or WriteError when the input or the
// sink fails. Fast: lazy matching over hash chains.
Status EncodeStaticHuffman(ByteSource& input, ByteSink& output, int dictionaryBits,
                           EncodedStream& result);
// The same methods, smallest: the cheapest parse under each block's own code lengths, blocks cut
// where that saves bits. Slower, and more memory (still fixed).
Status EncodeStaticHuffmanOptimal(ByteSource& input, ByteSink& output, int dictionaryBits,
                                  EncodedStream& result);
// -lh0-: the bytes as they are.
Status EncodeStored(ByteSource& input, ByteSink& output, EncodedStream& result);

}  // namespace lzh
