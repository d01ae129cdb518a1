/*
 * Copies a stored member's bytes straight into the window until its original size is written;
 * input that ends early is Truncated.
 */
#include "lzh/core/decoders.h"

namespace lzh {

Status DecodeStored(MemberInput& in, OutputWindow& out) {
    while (!out.Done()) {
        uint8_t* pos = out.Position();
        size_t got = in.ReadRaw(pos, static_cast<size_t>(out.Limit() - pos));
        if (got == 0) {
            Status s = in.InputStatus();
            return s == Status::Ok ? Status::Truncated : s;
        }
        if (!out.Advance(pos + got)) return Status::WriteError;
    }
    return Status::Ok;
}

}  // namespace lzh
