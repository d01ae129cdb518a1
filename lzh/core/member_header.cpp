/*
 * Reads and checks one LZH member header from a ByteSource, keeping every header byte in one
 * growing vector h. ReadMemberHeader reads the size byte and 21 more, checks the method, then
 * branches on the level byte. Levels 0 and 1 verify a byte-sum checksum, and level 1 reads
 * extended headers one by one from the source after the base header. Levels 2 and 3 read a
 * declared total and walk the extension chain inside it. Extension values gather in Extensions and
 * are applied to MemberHeader only after the optional header CRC checks out.
 */
#include "lzh/core/member_header.h"

#include <cstring>
#include <vector>

#include "lzh/core/crc16.h"
#include "lzh/core/names.h"

namespace lzh {
namespace {

// Bounds how far h may grow: checked against each level 1 extension and the declared total of
// levels 2 and 3.
const size_t kMaxHeaderSize = 1 << 16;  // every level's header, extended headers included

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const uint8_t* p) { return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32); }

// Reads exactly n bytes: Ok, Truncated or ReadError.
Status ReadExactly(ByteSource& source, uint8_t* p, size_t n) {
    // A single Read: fewer bytes than n is reported as Truncated, not retried.
    long got = source.Read(p, n);
    if (got < 0) return Status::ReadError;
    return static_cast<size_t>(got) == n ? Status::Ok : Status::Truncated;
}

// What the extended headers of a member say, gathered before the header is finished.
struct Extensions {
    bool hasHeaderCrc = false;
    uint16_t headerCrc = 0;
    size_t headerCrcOffset = 0;  // in the header bytes, to zero it when the CRC is checked
    bool hasName = false;
    std::string name;
    bool hasDirectory = false;
    std::string directory;
    std::u16string unicodeName;
    std::u16string unicodeDirectory;
    bool hasSizes = false;
    uint64_t packedSize = 0;
    uint64_t originalSize = 0;
    bool hasUnixTime = false;
    int64_t unixTime = 0;
    bool hasAttribute = false;
    uint8_t attribute = 0;
};

// Takes little-endian byte pairs; an odd last byte is dropped, so n = 5 gives two characters.
std::u16string Utf16(const uint8_t* p, size_t n) {
    std::u16string s;
    for (size_t i = 0; i + 1 < n; i += 2) s += static_cast<char16_t>(Le16(p + i));
    return s;
}

// The offset is that of the CRC's own bytes within h, which HeaderCrcHolds zeroes before
// computing.
void OnHeaderCrc(Extensions& e, const uint8_t* p, size_t, size_t offset) {
    e.hasHeaderCrc = true;
    e.headerCrc = Le16(p);
    e.headerCrcOffset = offset;
}
void OnName(Extensions& e, const uint8_t* p, size_t n, size_t) {
    e.hasName = true;
    e.name.assign(reinterpret_cast<const char*>(p), n);
}
void OnDirectory(Extensions& e, const uint8_t* p, size_t n, size_t) {
    e.hasDirectory = true;
    e.directory.assign(reinterpret_cast<const char*>(p), n);
}
void OnAttribute(Extensions& e, const uint8_t* p, size_t, size_t) {
    e.hasAttribute = true;
    e.attribute = p[0];
}
// The ticks are 100 ns units, so dividing by 10^7 gives seconds; the subtraction moves them to the
// 1970 epoch that unixTime uses.
void OnWindowsTimes(Extensions& e, const uint8_t* p, size_t, size_t) {
    // Creation, modification and access FILETIMEs; the modification time is used.
    uint64_t ticks = Le64(p + 8);
    e.hasUnixTime = true;
    e.unixTime = static_cast<int64_t>(ticks / 10000000u) - 11644473600LL;
}
void OnSizes(Extensions& e, const uint8_t* p, size_t, size_t) {
    e.hasSizes = true;
    e.packedSize = Le64(p);
    e.originalSize = Le64(p + 8);
}
void OnUnicodeName(Extensions& e, const uint8_t* p, size_t n, size_t) {
    e.unicodeName = Utf16(p, n);
}
void OnUnicodeDirectory(Extensions& e, const uint8_t* p, size_t n, size_t) {
    e.unicodeDirectory = Utf16(p, n);
}
void OnUnixTime(Extensions& e, const uint8_t* p, size_t, size_t) {
    e.hasUnixTime = true;
    // Read as unsigned 32 bits, so the time is never negative.
    e.unixTime = Le32(p);
}

struct ExtensionHandler {
    uint8_t type;
    void (*handle)(Extensions&, const uint8_t* data, size_t size, size_t offset);
    size_t minimumSize;
};

// Each type appears once in this table; a type not in it is skipped. The UTF-16 entries set no
// flag, and ApplyExtensions tests for an empty string instead.
const ExtensionHandler kExtensionHandlers[] = {
    {0x00, OnHeaderCrc, 2},     {0x01, OnName, 0},
    {0x02, OnDirectory, 0},     {0x40, OnAttribute, 2},
    {0x41, OnWindowsTimes, 24}, {0x42, OnSizes, 16},
    {0x44, OnUnicodeName, 0},   {0x45, OnUnicodeDirectory, 0},
    {0x54, OnUnixTime, 4},
};

// One extended header: type byte, data, and the size of the next one (sizeWidth bytes).
// Unknown types are skipped; a known type shorter than its minimum is a bad header.
bool ParseExtension(Extensions& e, const uint8_t* h, size_t offset, size_t size, size_t sizeWidth) {
    // size counts the type byte, the data and the trailing next-size field: a level 2 extension of
    // size 7 carries 4 data bytes.
    if (size < 1 + sizeWidth) return false;
    uint8_t type = h[offset];
    size_t dataSize = size - 1 - sizeWidth;
    for (const ExtensionHandler& handler : kExtensionHandlers) {
        if (handler.type != type) continue;
        if (dataSize < handler.minimumSize) return false;
        handler.handle(e, h + offset + 1, dataSize, offset + 1);
    }
    return true;
}

// The chain of extended headers inside header bytes h[offset, end), starting with the size
// given by the field before them.
bool ParseExtensionChain(Extensions& e, const std::vector<uint8_t>& h, size_t offset,
                         size_t nextSize, size_t sizeWidth) {
    while (nextSize != 0) {
        // Keeps each extension inside the declared header; offset never passes h.size(), since it
        // grows only by a size already checked here.
        if (nextSize > h.size() - offset) return false;
        if (!ParseExtension(e, h.data(), offset, nextSize, sizeWidth)) return false;
        // The next extension's size is the last sizeWidth bytes of this one.
        const uint8_t* sizeField = h.data() + offset + nextSize - sizeWidth;
        offset += nextSize;
        nextSize = sizeWidth == 2 ? Le16(sizeField) : Le32(sizeField);
    }
    return true;
}

// h is a copy, so zeroing the CRC field for the computation leaves the caller's bytes alone.
bool HeaderCrcHolds(const Extensions& e, std::vector<uint8_t> h) {
    if (!e.hasHeaderCrc) return true;
    h[e.headerCrcOffset] = h[e.headerCrcOffset + 1] = 0;
    return UpdateCrc16(0, h.data(), h.size()) == e.headerCrc;
}

// Only the dashes and the 'l' are checked; the two letters in between may be anything.
bool MethodLooksValid(const uint8_t* m) { return m[0] == '-' && m[1] == 'l' && m[4] == '-'; }

void ApplyExtensions(MemberHeader& header, const Extensions& e, const std::string& baseName) {
    std::string directory = e.hasDirectory ? NormalizeSeparators(e.directory) : "";
    // A name extension replaces the base name even when it is empty; the path is then the
    // directory alone.
    std::string name = NormalizeSeparators(e.hasName ? e.name : baseName);
    header.path = JoinPath(directory, name);
    if (!e.unicodeName.empty())
        header.unicodePath =
            JoinPath(NormalizeSeparators(e.unicodeDirectory), NormalizeSeparators(e.unicodeName));
    if (e.hasSizes) {
        header.packedSize = e.packedSize;
        header.originalSize = e.originalSize;
    }
    if (e.hasUnixTime) {
        header.hasUnixTime = true;
        header.unixTime = e.unixTime;
    }
    if (e.hasAttribute) header.attribute = e.attribute;
}

// Levels 0 and 1 share the first 22 bytes: size, checksum, method, sizes, DOS time,
// attribute, level, name length.
Status ReadLevel0Or1(ByteSource& source, std::vector<uint8_t>& h, MemberHeader& header) {
    // The size byte leaves out itself and the checksum byte. The fixed part is 22 bytes, then the
    // name and a 2-byte CRC, so a name of length 8 needs h[0] of at least 30.
    size_t total = static_cast<size_t>(h[0]) + 2;
    if (total < 24 + static_cast<size_t>(h[21])) return Status::BadHeader;
    size_t have = h.size();
    h.resize(total);
    Status s = ReadExactly(source, h.data() + have, total - have);
    if (s != Status::Ok) return s;
    uint8_t sum = 0;
    // The checksum is the sum modulo 256 of every byte after the first two.
    for (size_t i = 2; i < total; ++i) sum = static_cast<uint8_t>(sum + h[i]);
    if (sum != h[1]) return Status::BadHeader;

    size_t nameLength = h[21];
    std::string baseName(reinterpret_cast<const char*>(h.data() + 22), nameLength);
    header.crc = Le16(h.data() + 22 + nameLength);
    header.dosTime = Le32(h.data() + 15);
    header.attribute = h[19];
    header.packedSize = Le32(h.data() + 7);
    header.originalSize = Le32(h.data() + 11);
    Extensions e;
    if (header.level == 0) {
        // A level 0 header has no extended headers; a byte after the CRC, if present, is the OS
        // id.
        if (total > 24 + nameLength) header.osId = h[24 + nameLength];
        ApplyExtensions(header, e, baseName);
        return Status::Ok;
    }
    // Level 1: OS id, then the size of the first extended header; the extended headers follow
    // the base header and count in the packed size.
    if (total < 27 + nameLength) return Status::BadHeader;
    header.osId = h[24 + nameLength];
    size_t nextSize = Le16(h.data() + total - 2);
    uint64_t extensionBytes = 0;
    while (nextSize != 0) {
        // Below 3 there is no room for the type byte and the next size field.
        if (nextSize < 3 || h.size() + nextSize > kMaxHeaderSize) return Status::BadHeader;
        size_t offset = h.size();
        h.resize(offset + nextSize);
        s = ReadExactly(source, h.data() + offset, nextSize);
        if (s != Status::Ok) return s;
        if (!ParseExtension(e, h.data(), offset, nextSize, 2)) return Status::BadHeader;
        extensionBytes += nextSize;
        nextSize = Le16(h.data() + h.size() - 2);
    }
    // With a packed size of 1000 and extensions of 5 and 7 bytes, 988 bytes of data remain.
    if (extensionBytes > header.packedSize) return Status::BadHeader;
    header.packedSize -= extensionBytes;
    // The CRC covers the base header and every extension read.
    if (!HeaderCrcHolds(e, h)) return Status::BadHeader;
    ApplyExtensions(header, e, baseName);
    return Status::Ok;
}

// Levels 2 and 3: fixed fields, then extended headers only; the header CRC is an extension.
Status ReadLevel2Or3(ByteSource& source, std::vector<uint8_t>& h, MemberHeader& header) {
    const bool level3 = header.level == 3;
    const size_t fixedSize = level3 ? 32 : 26;
    size_t have = h.size();
    h.resize(fixedSize);
    Status s = ReadExactly(source, h.data() + have, fixedSize - have);
    if (s != Status::Ok) return s;
    // The first word of a level 3 header must be 4.
    if (level3 && Le16(h.data()) != 4) return Status::BadHeader;
    size_t total = level3 ? Le32(h.data() + 24) : Le16(h.data());
    // Bounding total here also bounds the resize below to the header cap.
    if (total < fixedSize || total > kMaxHeaderSize) return Status::BadHeader;
    h.resize(total);
    s = ReadExactly(source, h.data() + fixedSize, total - fixedSize);
    if (s != Status::Ok) return s;

    header.packedSize = Le32(h.data() + 7);
    header.originalSize = Le32(h.data() + 11);
    header.hasUnixTime = true;
    // Levels 2 and 3 store a Unix time directly in the place of the DOS time.
    header.unixTime = Le32(h.data() + 15);
    header.crc = Le16(h.data() + 21);
    header.osId = h[23];
    Extensions e;
    size_t sizeWidth = level3 ? 4 : 2;
    size_t nextSize = level3 ? Le32(h.data() + 28) : Le16(h.data() + 24);
    if (!ParseExtensionChain(e, h, fixedSize, nextSize, sizeWidth)) return Status::BadHeader;
    if (!HeaderCrcHolds(e, h)) return Status::BadHeader;
    // There is no base name at these levels; the path comes only from extensions.
    ApplyExtensions(header, e, std::string());
    return Status::Ok;
}

}  // namespace

bool MemberHeader::IsDirectory() const { return std::memcmp(method, "-lhd-", 5) == 0; }

bool LooksLikeHeaderStart(const uint8_t* p) { return MethodLooksValid(p + 2) && p[20] <= 3; }

Status ReadMemberHeader(ByteSource& source, MemberHeader& header) {
    // Starting from a default header clears fields that the current level does not set.
    header = MemberHeader();
    std::vector<uint8_t> h(1);
    long got = source.Read(h.data(), 1);
    if (got < 0) return Status::ReadError;
    if (got == 0) return Status::End;
    if (h[0] == 0) {
        // The end-of-archive byte. A zero where a level 0 or 1 header's size belongs looks the
        // same, but a method name follows it: that is a damaged header, not the end.
        uint8_t next[6];
        // next[0] is where a checksum byte would be and next[1..5] the method; fewer than 6 bytes
        // means the input really ended.
        got = source.Read(next, sizeof next);
        if (got == static_cast<long>(sizeof next) && MethodLooksValid(next + 1))
            return Status::BadHeader;
        return Status::End;
    }
    // Twenty-two bytes reach the level byte at offset 20, common to all levels, and the name
    // length used by levels 0 and 1.
    h.resize(22);
    Status s = ReadExactly(source, h.data() + 1, 21);
    if (s != Status::Ok) return s;
    if (!MethodLooksValid(h.data() + 2)) return Status::BadHeader;
    std::memcpy(header.method, h.data() + 2, 5);
    header.level = h[20];
    switch (header.level) {
        case 0:
        case 1:
            return ReadLevel0Or1(source, h, header);
        case 2:
        case 3:
            return ReadLevel2Or3(source, h, header);
        default:
            return Status::BadHeader;
    }
}

}  // namespace lzh
