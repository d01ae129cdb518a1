/*
 * Builds LZH member headers as little-endian byte strings, using Put16 and Put32 to append and
 * Set16 to patch fields later. MakeMemberHeader rejects empty names and dispatches on level. Level
 * 0 stores the whole path in the base header. Levels 1 and 2 split the path into a folder
 * extension (type 0x02, separators as 0xFF) and a name. Level 1 adds a Unix-time extension (0x54),
 * while level 2 stores the name as extension 0x01 and adds a header CRC extension 0x00. Extended
 * headers are chained so that each one ends with the next one's size, and a 0 ends the chain.
 */
#include "lzh/encoder/member_header_writer.h"

#include <ctime>

#include "lzh/core/crc16.h"
#include "lzh/core/names.h"

namespace lzh {
namespace {

constexpr uint8_t kAttributeArchive = 0x20;
constexpr char kOsId = 'M';  // MS-DOS: names are code page 932, folders end with '\'

void Put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
void Set16(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// An extended header: its size (type, data and the next size field), then type and data.
void PutExtension(std::string& s, uint8_t type, const std::string& data) {
    // The size counts the type byte, the data and the trailing 2-byte next-size field, so 4 bytes
    // of time data give 7.
    Put16(s, static_cast<uint32_t>(3 + data.size()));
    s += static_cast<char>(type);
    s += data;
}

// Folder part (with separators made 0xFF, ending in one) and name part of a '\' path.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    std::string normal = NormalizeSeparators(path);
    name = LastComponent(normal);
    // name is the tail of the path, so folder keeps the trailing separator. For example,
    // "FOLDER\MEMBER.DAT" gives folder "FOLDER\xFF" and name "MEMBER.DAT".
    folder = normal.substr(0, normal.size() - name.size());
    for (char& c : folder)
        if (c == '\\') c = '\xFF';
}

uint8_t Checksum(const std::string& s, size_t from) {
    // Byte sum modulo 256.
    uint8_t sum = 0;
    for (size_t i = from; i < s.size(); ++i)
        sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(s[i]));
    return sum;
}

HeaderProblem Level0(const MemberFields& f, std::string& h) {
    std::string path = NormalizeSeparators(f.path);
    // h[0] holds the size minus its first two bytes, and that must fit in one byte. The fixed
    // fields after those two bytes take 22 bytes: method 5, two sizes 8, time 4, attribute, level
    // and name length 3, CRC 2.
    if (path.size() > 255 - 22) return HeaderProblem::NameTooLong;
    h.assign(2, '\0');
    h.append(f.method, 5);
    Put32(h, f.packedSize);
    Put32(h, f.originalSize);
    Put32(h, f.dosTime);
    h += static_cast<char>(kAttributeArchive);
    h += '\0';
    h += static_cast<char>(path.size());
    h += path;
    Put16(h, f.crc);
    h[0] = static_cast<char>(h.size() - 2);
    h[1] = static_cast<char>(Checksum(h, 2));
    return HeaderProblem::Ok;
}

HeaderProblem Level1(const MemberFields& f, std::string& h) {
    std::string folder, name;
    SplitPath(f.path, folder, name);
    // Level 1 adds the OS id and the first extension size to the 22 fixed bytes, which gives 25.
    // The folder limit keeps its extension size within 16 bits.
    if (name.size() > 255 - 25 || folder.size() > 0xFFFF - 3) return HeaderProblem::NameTooLong;
    std::string extensions;
    if (!folder.empty()) PutExtension(extensions, 0x02, folder);
    std::string time;
    Put32(time, HeaderUnixTime(f.unixTime));
    PutExtension(extensions, 0x54, time);
    // Each extended header carries the size of the next; the base header the first one's.
    std::string chained = extensions.substr(2);
    Put16(chained, 0);
    uint32_t firstSize = static_cast<uint32_t>(static_cast<uint8_t>(extensions[0]) |
                                               (static_cast<uint8_t>(extensions[1]) << 8));
    // The extended headers follow the base header, so they count in the packed size; a total past
    // 32 bits is refused.
    uint64_t packed = uint64_t{f.packedSize} + chained.size();
    if (packed > 0xFFFFFFFFu) return HeaderProblem::NameTooLong;
    h.assign(2, '\0');
    h.append(f.method, 5);
    Put32(h, static_cast<uint32_t>(packed));
    Put32(h, f.originalSize);
    Put32(h, f.dosTime);
    h += static_cast<char>(kAttributeArchive);
    h += '\x01';
    h += static_cast<char>(name.size());
    h += name;
    Put16(h, f.crc);
    h += kOsId;
    Put16(h, firstSize);
    h[0] = static_cast<char>(h.size() - 2);
    h[1] = static_cast<char>(Checksum(h, 2));
    // The extensions are appended after the checksum is taken, so the checksum covers the base
    // header only.
    h += chained;
    return HeaderProblem::Ok;
}

HeaderProblem Level2(const MemberFields& f, std::string& h) {
    std::string folder, name;
    SplitPath(f.path, folder, name);
    std::string extensions;
    PutExtension(extensions, 0x00, std::string(2, '\0'));  // the header's CRC, set below
    PutExtension(extensions, 0x01, name);
    if (!folder.empty()) PutExtension(extensions, 0x02, folder);
    std::string chained = extensions.substr(2);
    Put16(chained, 0);
    h.assign(2, '\0');
    h.append(f.method, 5);
    Put32(h, f.packedSize);
    Put32(h, f.originalSize);
    // At this level the time field holds the Unix time, not the DOS time.
    Put32(h, HeaderUnixTime(f.unixTime));
    h += static_cast<char>(kAttributeArchive);
    h += '\x02';
    Put16(h, f.crc);
    h += kOsId;
    h += extensions.substr(0, 2);
    // h.size() is where chained begins, and the +1 skips the 0x00 type byte to reach the CRC data.
    size_t crcAt = h.size() + 1;
    h += chained;
    // A size whose low byte is 0 would read as the end-of-archive mark: one byte of padding.
    if ((h.size() & 0xFF) == 0) h += '\0';
    if (h.size() > 0xFFFF) return HeaderProblem::NameTooLong;
    // The size is set before the CRC is taken, because the CRC covers the whole header, including
    // the size and the zeroed CRC bytes.
    Set16(h, 0, static_cast<uint32_t>(h.size()));
    Set16(h, crcAt, UpdateCrc16(0, reinterpret_cast<const uint8_t*>(h.data()), h.size()));
    return HeaderProblem::Ok;
}

}  // namespace

HeaderProblem MakeMemberHeader(const MemberFields& fields, std::string& header) {
    const std::string& p = fields.path;
    if (p.empty() || EndsWithSeparator(p) || LastComponent(NormalizeSeparators(p)).empty())
        return HeaderProblem::EmptyName;
    switch (fields.level) {
        case 0:
            return Level0(fields, header);
        case 1:
            return Level1(fields, header);
        // Any level other than 0 or 1 is written as level 2.
        default:
            return Level2(fields, header);
    }
}

uint32_t HeaderUnixTime(int64_t unixTime) {
    if (unixTime < 0) return 0;
    if (unixTime > int64_t{0xFFFFFFFF}) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(unixTime);
}

uint32_t DosTimeOf(int64_t unixTime) {
    std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm local{};
#if defined(_WIN32)
    if (localtime_s(&local, &t) != 0) return 0x00210000;  // 1980-01-01
#else
    if (!localtime_r(&t, &local)) return 0x00210000;
#endif
    // tm_year counts years from 1900.
    int year = local.tm_year + 1900;
    if (year < 1980) return 0x00210000;
    if (year > 2107) return 0xFF9FBF7D;  // 2107-12-31 23:59:58
    // Packs year-1980 into bits 25 and up, the month at 21, the day at 16, the hour at 11 and the
    // minute at 5, with seconds halved in the low 5 bits. For example, 1980-01-01 00:00:00 gives
    // (1<<21)|(1<<16) = 0x00210000.
    return (static_cast<uint32_t>(year - 1980) << 25) |
           (static_cast<uint32_t>(local.tm_mon + 1) << 21) |
           (static_cast<uint32_t>(local.tm_mday) << 16) |
           (static_cast<uint32_t>(local.tm_hour) << 11) |
           (static_cast<uint32_t>(local.tm_min) << 5) | (static_cast<uint32_t>(local.tm_sec) / 2);
}

}  // namespace lzh
