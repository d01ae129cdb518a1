/*
 * Maps each five-byte method name to a decoder and a window size, finds where the archive begins,
 * and walks its members one at a time. Next reads a header and leaves the member's data pending.
 * That data is then consumed by Decode, or skipped by the following Next, through a MemberInput
 * bounded by the packed size. Every read goes through PrefixedSource, which returns the bytes
 * buffered during the search first. Any error other than End sets m_failed, after which Next only
 * returns BadHeader.
 */
#include "lzh/core/archive_reader.h"

#include <cstring>

#include "lzh/core/decoders.h"
#include "lzh/core/member_input.h"
#include "lzh/core/output_window.h"

namespace lzh {
namespace {

struct MethodEntry {
    const char* name;
    MethodInfo info;
};

constexpr MethodEntry kMethods[] = {
    {"-lh0-", {MethodKind::Stored, 0}},         {"-lz4-", {MethodKind::Stored, 0}},
    {"-lhd-", {MethodKind::Directory, 0}},      {"-lh1-", {MethodKind::Lh1, 12}},
    {"-lh4-", {MethodKind::StaticHuffman, 12}}, {"-lh5-", {MethodKind::StaticHuffman, 13}},
    {"-lh6-", {MethodKind::StaticHuffman, 15}}, {"-lh7-", {MethodKind::StaticHuffman, 16}},
    {"-lhx-", {MethodKind::StaticHuffman, 19}}, {"-lzs-", {MethodKind::Lzs, 11}},
    {"-lz5-", {MethodKind::Lz5, 12}},
};

// Runs at compile time over every entry: lhx, with 19 bits, needs a history of at least 524288
// bytes.
constexpr bool EveryWindowFitsTheHistory() {
    for (const MethodEntry& e : kMethods)
        if ((size_t{1} << e.info.dictionaryBits) > OutputWindow::kHistory) return false;
    return true;
}
static_assert(EveryWindowFitsTheHistory(), "a match may reach back as far as its method's window");

// How far into a self-extracting program the archive is looked for.
const size_t kSearchLimit = 1 << 20;

Status RunDecoder(MethodInfo m, MemberInput& in, OutputWindow& out) {
    switch (m.kind) {
        case MethodKind::Stored:
            return DecodeStored(in, out);
        case MethodKind::Lh1:
            return DecodeLh1(in, out);
        case MethodKind::StaticHuffman:
            return DecodeStaticHuffman(in, out, m.dictionaryBits);
        case MethodKind::Lzs:
            return DecodeLzs(in, out);
        case MethodKind::Lz5:
            return DecodeLz5(in, out);
        default:
            return Status::UnknownMethod;
    }
}

}  // namespace

// Only five bytes are compared, so method need not be null-terminated; an unmatched name has kind
// Unknown and no window.
MethodInfo FindMethod(const char* method) {
    for (const MethodEntry& e : kMethods)
        if (std::memcmp(e.name, method, 5) == 0) return e.info;
    return {MethodKind::Unknown, 0};
}

// The buffered bytes from m_aheadPos on are served first, and only what they cannot cover is asked
// of the source. After a source error the buffered bytes already copied still count as consumed.
long ArchiveReader::PrefixedSource::Read(uint8_t* buffer, size_t size) {
    ArchiveReader& r = m_owner;
    size_t fromAhead = r.m_ahead.size() - r.m_aheadPos;
    if (fromAhead > size) fromAhead = size;
    if (fromAhead) std::memcpy(buffer, r.m_ahead.data() + r.m_aheadPos, fromAhead);
    r.m_aheadPos += fromAhead;
    if (fromAhead == size) return static_cast<long>(size);
    long more = r.m_source.Read(buffer + fromAhead, size - fromAhead);
    if (more < 0) return -1;
    return static_cast<long>(fromAhead) + more;
}

// An archive starts with a header; a self-extracting program starts with code, and the first
// place after it where a header with a valid checksum or CRC begins is taken as the archive.
// A file that starts like a header is never searched: a damaged first header is an error. An
// archive with no member at all (a lone end byte, a file of zeros) is not taken for one.
Status ArchiveReader::FindArchiveStart() {
    m_ahead.resize(22);
    long got = m_source.Read(m_ahead.data(), m_ahead.size());
    if (got < 0) return Status::ReadError;
    m_ahead.resize(static_cast<size_t>(got));
    if (m_ahead.empty()) return Status::NotArchive;
    if (m_ahead.size() == 22 && LooksLikeHeaderStart(m_ahead.data())) {
        return Status::Ok;
    }
    if (m_ahead.size() == 22) {
        // The whole search covers at most kSearchLimit bytes, so the archive must begin within the
        // first 1 MiB.
        m_ahead.resize(kSearchLimit);
        got = m_source.Read(m_ahead.data() + 22, m_ahead.size() - 22);
        if (got < 0) return Status::ReadError;
        m_ahead.resize(22 + static_cast<size_t>(got));
    }
    if (m_ahead.size() < 22) {
        const uint8_t* p = m_ahead.data();
        bool headerLike = m_ahead.size() >= 7 && p[2] == '-' && p[3] == 'l' && p[6] == '-';
        return headerLike ? Status::Truncated : Status::NotArchive;
    }
    // Position 0 was already ruled out. A candidate must parse as a full header from the buffered
    // bytes and name a known method; m_aheadPos then skips the program code before it.
    for (size_t pos = 1; pos + 22 <= m_ahead.size(); ++pos) {
        if (!LooksLikeHeaderStart(m_ahead.data() + pos)) continue;
        MemorySource probe(m_ahead.data() + pos, m_ahead.size() - pos);
        MemberHeader header;
        if (ReadMemberHeader(probe, header) == Status::Ok &&
            FindMethod(header.method).kind != MethodKind::Unknown) {
            m_aheadPos = pos;
            return Status::Ok;
        }
    }
    return Status::NotArchive;
}

Status ArchiveReader::Skip() {
    m_pending = false;
    // Finishing a MemberInput bounded by the packed size discards whatever data was left unread.
    MemberInput in(m_prefixed, m_current.packedSize);
    Status s = in.Finish();
    return s;
}

Status ArchiveReader::Next(MemberHeader& header) {
    if (m_failed) return Status::BadHeader;
    Status s = Status::Ok;
    if (!m_started) {
        m_started = true;
        s = FindArchiveStart();
    } else if (m_pending) {
        s = Skip();
    }
    if (s == Status::Ok) s = ReadMemberHeader(m_prefixed, m_current);
    if (s != Status::Ok) {
        m_failed = s != Status::End;
        return s;
    }
    // The header is still handed back so the caller can name the member, but the walk ends there.
    if (FindMethod(m_current.method).kind == MethodKind::Unknown) {
        m_failed = true;
        header = m_current;
        return Status::UnknownMethod;
    }
    m_pending = true;
    header = m_current;
    return Status::Ok;
}

Status ArchiveReader::Decode(ByteSink& sink) {
    if (!m_pending) return Status::BadHeader;
    m_pending = false;
    MethodInfo method = FindMethod(m_current.method);
    MemberInput in(m_prefixed, m_current.packedSize);
    Status s = Status::Ok;
    if (method.kind == MethodKind::Directory) {
        s = in.Finish();
    } else {
        // Allocated on the first decoded member and reused for every later one.
        if (!m_window) m_window.reset(new uint8_t[OutputWindow::kBufferSize]());
        const size_t reach = method.dictionaryBits ? size_t{1} << method.dictionaryBits : 0;
        OutputWindow window(m_window.get(), sink, m_current.originalSize, reach);
        s = RunDecoder(method, in, window);
        // The rest of the member is consumed even after a failure. An error from Finish is
        // reported only when decoding and the CRC check both succeeded.
        if (s == Status::Ok && window.Crc() != m_current.crc) s = Status::CrcMismatch;
        Status rest = in.Finish();
        if (s == Status::Ok) s = rest;
    }
    if (s != Status::Ok) m_failed = true;
    return s;
}

}  // namespace lzh
