#pragma once
// One member's header, at level 0, 1, 2 or 3, read from the archive stream and checked.
#include <cstdint>
#include <string>

#include "lzh/core/byte_source.h"
#include "lzh/core/status.h"

namespace lzh {

struct MemberHeader {
    char method[6] = {};  // "-lh5-"
    int level = 0;
    uint64_t packedSize = 0;  // the compressed data that follows the header
    uint64_t originalSize = 0;
    uint16_t crc = 0;
    uint8_t attribute = 0;
    uint8_t osId = 0;
    uint32_t dosTime = 0;  // local time, date in the high word (levels 0 and 1)
    bool hasUnixTime = false;
    int64_t unixTime = 0;  // seconds since 1970 UTC (levels 2 and 3, or an extended header)
    // The stored path in code page 932, folders separated by '\'. Where the archive also holds
    // a UTF-16 name, unicodePath has it, separated the same way.
    std::string path;
    std::u16string unicodePath;

    bool IsDirectory() const;
};

// Reads the next header. Status::End at an end-of-archive byte or at the end of the input;
// BadHeader for a checksum, CRC or field that does not hold; Truncated inside a header.
Status ReadMemberHeader(ByteSource& source, MemberHeader& header);

// True when the 22 bytes at p look like the start of a header of any level (used to find the
// archive inside a self-extracting program).
bool LooksLikeHeaderStart(const uint8_t* p);

}  // namespace lzh
