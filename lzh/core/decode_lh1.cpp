// lh1: a 4 KiB window, literals and match lengths in one adaptive Huffman code, distances as
// a fixed code for the upper 6 bits followed by the lower 6 bits.
#include "lzh/core/decoders.h"
#include "lzh/core/lh1_tree.h"

namespace lzh {

Status DecodeLh1(MemberInput& in, OutputWindow& window) {
    window.FillHistory(' ', 4096);
    Lh1Tree tree;
    const Lh1DistanceCode& distances = GetLh1DistanceCode();
    while (!window.Done()) {
        uint8_t* out = window.Position();
        uint8_t* const limit = window.Limit();
        const bool clip = window.MemberEndsAtLimit();
        while (out < limit) {
            in.Refill();
            int node = tree.Child(Lh1Tree::kRoot);
            int used = 0;
            while (node < Lh1Tree::kNodes) {
                // At most 313 levels; refill long before the buffer could run dry.
                if (++used == 48) {
                    in.Refill();
                    used = 0;
                }
                node = tree.Child(node + static_cast<int>(in.Peek(1)));
                in.Skip(1);
            }
            int symbol = node - Lh1Tree::kNodes;
            tree.Update(symbol);
            if (symbol < 256) {
                *out++ = static_cast<uint8_t>(symbol);
                continue;
            }
            in.Refill();
            unsigned prefix = in.Peek(8);
            int codeLength = distances.lengthOfPrefix[prefix];
            in.Skip(codeLength);
            size_t dist = (static_cast<size_t>(distances.valueOfPrefix[prefix]) << 6) | in.Peek(6);
            in.Skip(6);
            size_t len = static_cast<size_t>(symbol - 256 + 3);
            if (clip && len > static_cast<size_t>(limit - out))
                len = static_cast<size_t>(limit - out);
            out = OutputWindow::CopyMatch(out, dist + 1, len);
        }
        if (!window.Advance(out)) return Status::WriteError;
        if (in.InputStatus() != Status::Ok) return in.InputStatus();
    }
    return in.InputStatus();
}

}  // namespace lzh
