// libFuzzer target: any bytes as an archive, through the header parser, every decoder and the
// name rules. Nothing may read or write out of bounds, loop without end or grow memory.
#include <cstddef>
#include <cstdint>

#include "lzh/core/archive_reader.h"
#include "lzh/core/names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lzh::MemorySource source(data, size);
    lzh::ArchiveReader reader(source);
    lzh::NullSink sink;
    lzh::MemberHeader header;
    for (int members = 0; members < 1000 && reader.Next(header) == lzh::Status::Ok; ++members) {
        lzh::CheckPlainFileName(lzh::LastComponent(header.path));
        lzh::LastComponent(header.unicodePath);
        // Declared sizes are the archive's word; cap what one input may make us produce.
        if (header.originalSize > (64u << 20)) break;
        if (reader.Decode(sink) != lzh::Status::Ok) break;
    }
    return 0;
}
