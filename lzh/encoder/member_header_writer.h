#pragma once
// Member headers of levels 0, 1 and 2 as the classic LZH tools write them, from the member's
// fields. The header goes before the member's data; its sizes and CRC are known only after the
// data is encoded, so the archive writer makes it twice (once to reserve its room).
#include <cstdint>
#include <string>

namespace lzh {

struct MemberFields {
    char method[6] = "-lh5-";
    int level = 2;
    std::string path;  // code page 932, folders separated by '\'
    uint32_t packedSize = 0;
    uint32_t originalSize = 0;
    uint16_t crc = 0;
    int64_t unixTime = 0;  // seconds since 1970 UTC
    uint32_t dosTime = 0;  // the same moment as local DOS date and time (levels 0 and 1)
};

enum class HeaderProblem { Ok, NameTooLong, EmptyName };

// The header bytes; level 1 includes its extended headers (which count in the packed size,
// added here).
HeaderProblem MakeMemberHeader(const MemberFields& fields, std::string& header);

// The 32-bit Unix time of levels 1 and 2 (1970-01-01 to 2106-02-07 06:28:15 UTC; earlier or
// later times are clamped, as the DOS time is, rather than wrapped).
uint32_t HeaderUnixTime(int64_t unixTime);

// Local DOS date and time of a Unix time (1980 to 2107; earlier or later times are clamped).
uint32_t DosTimeOf(int64_t unixTime);

}  // namespace lzh
