#pragma once
// The decoders of the DOS/Windows LZH methods. Each reads one member's compressed bytes and
// writes exactly the member's original size into the window (which checks the CRC).
#include "lzh/core/member_input.h"
#include "lzh/core/output_window.h"
#include "lzh/core/status.h"

namespace lzh {

Status DecodeStored(MemberInput& in, OutputWindow& out);
// lh4 (dictionaryBits 12), lh5 (13), lh6 (15), lh7 (16), lhx (19): one format, the window
// and with it the number of distance codes the only difference.
Status DecodeStaticHuffman(MemberInput& in, OutputWindow& out, int dictionaryBits);
Status DecodeLh1(MemberInput& in, OutputWindow& out);
Status DecodeLzs(MemberInput& in, OutputWindow& out);
Status DecodeLz5(MemberInput& in, OutputWindow& out);

}  // namespace lzh
