/*
 * Turns each member's content into a header and data on an ArchiveSink, and provides a sink and a
 * source held in memory. Add builds a header from the member's fields and writes it as a
 * placeholder. It then encodes the content after the header with the fast or the smallest encoder,
 * and stores the bytes instead when packing does not make them smaller. Finally it seeks back,
 * rewrites the header with the sizes and CRC, and returns to the end. Finish appends the end byte
 * and cuts off anything past it.
 */
#include "lzh/encoder/archive_writer.h"

#include <cstring>

#include "lzh/encoder/encoders.h"

namespace lzh {
namespace {

// lh5 uses 13 dictionary bits, lh6 uses 15, and any other method (lh7) uses 16.
int DictionaryBits(WriteMethod method) {
    switch (method) {
        case WriteMethod::Lh5:
            return 13;
        case WriteMethod::Lh6:
            return 15;
        default:
            return 16;
    }
}

// Any problem other than NameTooLong maps to EmptyName, so this must only be called with a problem
// that is not Ok.
WriteStatus FromHeaderProblem(HeaderProblem p) {
    return p == HeaderProblem::NameTooLong ? WriteStatus::NameTooLong : WriteStatus::EmptyName;
}

bool WriteBytes(ByteSink& sink, const std::string& bytes) {
    return sink.Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

bool ParseWriteMethod(const std::string& text, WriteMethod& method) {
    std::string t = text;
    // A five-character text with a dash at each end is cut to its middle three characters, so
    // "-lh6-" becomes "lh6".
    if (t.size() == 5 && t.front() == '-' && t.back() == '-') t = t.substr(1, 3);
    if (t == "lh5")
        method = WriteMethod::Lh5;
    else if (t == "lh6")
        method = WriteMethod::Lh6;
    else if (t == "lh7")
        method = WriteMethod::Lh7;
    else
        return false;
    return true;
}

const char* MethodName(WriteMethod method) {
    switch (method) {
        case WriteMethod::Lh5:
            return "-lh5-";
        case WriteMethod::Lh6:
            return "-lh6-";
        default:
            return "-lh7-";
    }
}

WriteStatus ArchiveWriter::Add(const std::string& path, int64_t unixTime, MemberSource& content) {
    MemberFields fields;
    std::memcpy(fields.method, MethodName(m_method), 6);
    fields.level = m_level;
    fields.path = path;
    fields.unixTime = unixTime;
    fields.dosTime = DosTimeOf(unixTime);
    std::string header;
    HeaderProblem problem = MakeMemberHeader(fields, header);
    if (problem != HeaderProblem::Ok) return FromHeaderProblem(problem);

    // The header's start is kept so the header can be rewritten once the data's sizes and CRC are
    // known.
    const uint64_t start = m_sink.Position();
    // Room for the header; its size does not depend on the sizes and CRC written into it.
    if (!WriteBytes(m_sink, header)) return WriteStatus::WriteError;
    const uint64_t dataStart = m_sink.Position();
    EncodedStream encoded;
    Status s = m_mode == EncodeMode::Fast
                   ? EncodeStaticHuffman(content, m_sink, DictionaryBits(m_method), encoded)
                   : EncodeStaticHuffmanOptimal(content, m_sink, DictionaryBits(m_method), encoded);
    if (s != Status::Ok)
        return s == Status::ReadError ? WriteStatus::ReadError : WriteStatus::WriteError;
    // The header fields hold only 32 bits, so this is checked before choosing between packed and
    // stored.
    if (encoded.originalSize > 0xFFFFFFFFu) return WriteStatus::TooLarge;
    // Equal sizes are stored too. An empty input has originalSize 0, so it is always stored.
    if (encoded.packedSize >= encoded.originalSize) {
        // The stored bytes overwrite the packed ones from dataStart. Any packed bytes left past
        // the stored end are dropped later by Finish's Truncate.
        if (!content.Rewind() || !m_sink.Seek(dataStart)) return WriteStatus::ReadError;
        std::memcpy(fields.method, "-lh0-", 6);
        EncodedStream stored;
        s = EncodeStored(content, m_sink, stored);
        if (s != Status::Ok)
            return s == Status::ReadError ? WriteStatus::ReadError : WriteStatus::WriteError;
        // The content changed between the two readings: what was stored is what counts.
        encoded = stored;
        if (encoded.originalSize > 0xFFFFFFFFu) return WriteStatus::TooLarge;
    }
    const uint64_t end = m_sink.Position();
    fields.packedSize = static_cast<uint32_t>(encoded.packedSize);
    fields.originalSize = static_cast<uint32_t>(encoded.originalSize);
    fields.crc = encoded.crc;
    // The path and level are unchanged, so the rebuilt header has the placeholder's size and
    // rewriting it in place leaves the data untouched.
    problem = MakeMemberHeader(fields, header);
    if (problem != HeaderProblem::Ok) return FromHeaderProblem(problem);
    // Seeking back to end makes the next member start after this member's data.
    if (!m_sink.Seek(start) || !WriteBytes(m_sink, header) || !m_sink.Seek(end))
        return WriteStatus::WriteError;
    return WriteStatus::Ok;
}

WriteStatus ArchiveWriter::Finish() {
    const uint8_t endMark = 0;
    // Truncate removes bytes left past the end mark, such as packed data that a shorter stored
    // copy replaced.
    if (!m_sink.Write(&endMark, 1) || !m_sink.Truncate()) return WriteStatus::WriteError;
    return WriteStatus::Ok;
}

bool StringArchiveSink::Write(const uint8_t* data, size_t size) {
    // A write past the end grows the string, while a write after a Seek back overwrites bytes in
    // place.
    if (m_position + size > m_bytes.size()) m_bytes.resize(m_position + size);
    std::memcpy(&m_bytes[m_position], data, size);
    m_position += size;
    return true;
}

bool StringArchiveSink::Seek(uint64_t position) {
    // A seek may go up to the current length but not beyond it.
    if (position > m_bytes.size()) return false;
    m_position = static_cast<size_t>(position);
    return true;
}

bool StringArchiveSink::Truncate() {
    m_bytes.resize(m_position);
    return true;
}

long StringMemberSource::Read(uint8_t* buffer, size_t size) {
    // Copies at most what remains and returns 0 at the end, never -1.
    size_t n = size < m_bytes.size() - m_position ? size : m_bytes.size() - m_position;
    if (n) std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return static_cast<long>(n);
}

}  // namespace lzh
