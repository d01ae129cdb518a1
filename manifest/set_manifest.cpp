/*
 * Parses and checks the text manifest: a version line, set id, title, disk count, an optional
 * sequence, file records and "end", each ending in LF or CR LF. Reader splits lines, Piece peels
 * prefixes and blank-ended fields, and ParseNumber, IsHex and IsPlain check each field. The first
 * failure returns its error and line number. Names compare as FAT does, with ASCII letters folded
 * to upper case and double-byte characters untouched, both in Find and in the duplicate check run
 * after all records are read.
 */
#include "manifest/set_manifest.h"

#include <cstring>

namespace manifest {

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// ASCII letters upper-cased, double-byte characters kept whole (their second byte may look
// like a letter).
std::string FoldName(const char* name, std::size_t size) {
    std::string folded(name, size);
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(folded[i]);
        if (IsLeadByte(c)) {
            // Skipping the trail byte keeps one in the a to z range from being upper-cased.
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            folded[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return folded;
}

// A piece of the manifest's bytes: a line, or a field of one.
struct Piece {
    const char* at;
    std::size_t size;

    // Takes the prefix off the front; false when the piece does not start with it.
    bool Take(const char* prefix) {
        const std::size_t length = std::strlen(prefix);
        // On failure the piece is left unchanged, so the caller can try another prefix on the same
        // line.
        if (size < length || std::memcmp(at, prefix, length) != 0) return false;
        at += length;
        size -= length;
        return true;
    }
    // The text up to the next blank, which is taken off too; false when there is no blank.
    bool Field(Piece& field) {
        const void* blank = std::memchr(at, ' ', size);
        if (!blank) return false;
        field = {at, static_cast<std::size_t>(static_cast<const char*>(blank) - at)};
        // The blank is consumed too: "3 100 ab name" yields "3" and leaves "100 ab name".
        at += field.size + 1;
        size -= field.size + 1;
        return true;
    }
    bool Is(const char* text) const {
        return size == std::strlen(text) && std::memcmp(at, text, size) == 0;
    }
    std::string Text() const { return std::string(at, size); }
};

// Decimal digits only, no sign, no leading zero, at most max.
bool ParseNumber(Piece text, uint64_t max, uint64_t& value) {
    // "0" is accepted; "" and "007" are refused.
    if (text.size == 0 || (text.size > 1 && text.at[0] == '0')) return false;
    uint64_t number = 0;
    for (std::size_t i = 0; i < text.size; ++i) {
        const char ch = text.at[i];
        if (ch < '0' || ch > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(ch - '0');
        // Checks for overflow before multiplying: with max 10, "10" passes, but for "11" (10 - 1)
        // / 10 is 0 and number 1 exceeds it.
        if (number > (max - digit) / 10) return false;
        number = number * 10 + digit;
    }
    value = number;
    return true;
}

bool IsHex(const char* text, std::size_t size, std::size_t length) {
    // The length must match exactly.
    if (size != length) return false;
    for (std::size_t i = 0; i < size; ++i) {
        const char ch = text[i];
        const bool hex = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') ||
                         (ch >= 'A' && ch <= 'F');
        if (!hex) return false;
    }
    return true;
}

// Hexadecimal digits in lower case.
std::string Lower(Piece hex) {
    std::string text = hex.Text();
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'F') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

bool HasControlCharacter(Piece text) {
    for (std::size_t i = 0; i < text.size; ++i)
        if (static_cast<unsigned char>(text.at[i]) < 0x20 || text.at[i] == 0x7F) return true;
    return false;
}

bool IsPlain(const char* name, std::size_t size) {
    if (size == 0 || size > kMaxNameBytes) return false;
    // "." and ".." are refused; other names starting with dots pass.
    if (name[0] == '.' && (size == 1 || (size == 2 && name[1] == '.'))) return false;
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(c)) {
            // A lead byte needs its second byte; a byte below 0x40 would start another character.
            if (i + 1 >= size || static_cast<unsigned char>(name[i + 1]) < 0x40) return false;
            ++i;
        } else if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':') {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsHexDigits(const std::string& text, std::size_t length) {
    return IsHex(text.data(), text.size(), length);
}

bool IsPlainName(const std::string& name) { return IsPlain(name.data(), name.size()); }

bool SameName(const std::string& a, const std::string& b) {
    return FoldName(a.data(), a.size()) == FoldName(b.data(), b.size());
}

const FileRecord* SetManifest::Find(int disk, const std::string& name) const {
    const std::string folded = FoldName(name.data(), name.size());
    for (const FileRecord& file : files)
        if (file.disk == disk && FoldName(file.name.data(), file.name.size()) == folded)
            return &file;
    return nullptr;
}

namespace {

// The lines of the manifest, each without its line break (LF or CR LF).
class Reader {
  public:
    Reader(const char* data, std::size_t size) : m_data(data), m_size(size) {}

    // False at the end of the data, and with truncated set when it ends inside a line.
    bool Next(Piece& line, bool& truncated) {
        truncated = false;
        ++m_line;
        // At the end of the data the result is false with truncated unset; the count still rises,
        // so the line reported is the one after the last.
        if (m_pos >= m_size) return false;
        const void* feed = std::memchr(m_data + m_pos, '\n', m_size - m_pos);
        // Bytes after the last LF set truncated.
        if (!feed) {
            truncated = true;
            return false;
        }
        line = {m_data + m_pos, static_cast<std::size_t>(static_cast<const char*>(feed) - m_data) - m_pos};
        m_pos += line.size + 1;
        // Only a CR directly before the LF is removed.
        if (line.size > 0 && line.at[line.size - 1] == '\r') --line.size;
        return true;
    }
    int line() const { return m_line; }

  private:
    const char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    int m_line = 0;
};

ReadResult Fail(ReadError error, int line) {
    ReadResult result;
    result.error = error;
    result.line = line;
    return result;
}

}  // namespace

ReadResult ReadManifest(const char* data, std::size_t size, SetManifest& manifest) {
    // Reset first, then filled as lines pass; after a failure it keeps what was read before the
    // bad line.
    manifest = SetManifest();
    Reader reader(data, size);
    Piece line{data, 0};
    bool truncated = false;
    auto next = [&]() { return reader.Next(line, truncated); };

    // The version comes first: a later version may write anything after it.
    if (!next()) return Fail(truncated ? ReadError::Truncated : ReadError::NotManifest, reader.line());
    uint64_t number = 0;
    if (!line.Take("MENDOR-SET ") || line.size == 0) return Fail(ReadError::NotManifest, reader.line());
    // Checking digits first makes a non-numeric version NotManifest, while a numeric one that is
    // another number, has a leading zero or is above 1000000 is UnknownVersion.
    for (std::size_t i = 0; i < line.size; ++i)
        if (line.at[i] < '0' || line.at[i] > '9') return Fail(ReadError::NotManifest, reader.line());
    if (!ParseNumber(line, 1000000, number) || number != static_cast<uint64_t>(kVersion))
        return Fail(ReadError::UnknownVersion, reader.line());

    if (!next()) return Fail(ReadError::Truncated, reader.line());
    if (!line.Take("set ")) return Fail(ReadError::BadRecord, reader.line());
    // Exactly 32 hexadecimal digits with nothing after them; stored in lower case.
    if (!IsHex(line.at, line.size, 32)) return Fail(ReadError::BadSetId, reader.line());
    manifest.setId = Lower(line);

    if (!next()) return Fail(ReadError::Truncated, reader.line());
    if (!line.Take("title ")) return Fail(ReadError::BadRecord, reader.line());
    // An empty title is accepted.
    if (line.size > kMaxTitleBytes || HasControlCharacter(line))
        return Fail(ReadError::BadRecord, reader.line());
    manifest.title = line.Text();

    if (!next()) return Fail(ReadError::Truncated, reader.line());
    if (!line.Take("disks ")) return Fail(ReadError::BadRecord, reader.line());
    if (!ParseNumber(line, kMaxDisks, number) || number == 0)
        return Fail(ReadError::BadNumber, reader.line());
    manifest.diskCount = static_cast<int>(number);

    std::vector<std::string> folded;  // each file's name as FAT compares it
    std::vector<int> lines;           // and its line
    bool first = true;
    for (;;) {
        if (!next()) return Fail(ReadError::Truncated, reader.line());
        if (line.Is("end")) break;
        // A sequence is accepted only as the first line after disks; later, it fails the file
        // prefix check as BadRecord.
        if (first && line.Take("sequence ")) {
            first = false;
            if (!ParseNumber(line, UINT64_MAX, manifest.sequence))
                return Fail(ReadError::BadNumber, reader.line());
            manifest.hasSequence = true;
            continue;
        }
        first = false;
        Piece disk, bytes, hash;
        // Three fields end in blanks and everything after the third blank is the name, so a name
        // may contain blanks.
        if (!line.Take("file ") || !line.Field(disk) || !line.Field(bytes) || !line.Field(hash))
            return Fail(ReadError::BadRecord, reader.line());
        FileRecord file;
        if (!ParseNumber(disk, kMaxDisks, number)) return Fail(ReadError::BadNumber, reader.line());
        // A well-formed disk number outside 1 to diskCount is BadDisk, not BadNumber.
        if (number == 0 || number > static_cast<uint64_t>(manifest.diskCount))
            return Fail(ReadError::BadDisk, reader.line());
        file.disk = static_cast<int>(number);
        if (!ParseNumber(bytes, kMaxFileSize, file.size))
            return Fail(ReadError::BadNumber, reader.line());
        if (!IsHex(hash.at, hash.size, 64)) return Fail(ReadError::BadHash, reader.line());
        file.sha256 = Lower(hash);
        std::string name = FoldName(line.at, line.size);
        // Compared after folding, so the manifest's own name is refused in any letter case.
        if (!IsPlain(line.at, line.size) || name == kFileName)
            return Fail(ReadError::BadName, reader.line());
        // The limit is checked before adding, so at most kMaxFiles records are kept.
        if (manifest.files.size() >= kMaxFiles) return Fail(ReadError::BadRecord, reader.line());
        file.name = line.Text();
        folded.push_back(name);
        lines.push_back(reader.line());
        manifest.files.push_back(file);
    }
    // Any line after end, even an empty one, or bytes without a final LF, is TrailingData.
    if (next() || truncated) return Fail(ReadError::TrailingData, reader.line());
    // Each name against those of the same disk before it (a set has at most kMaxFiles files).
    const std::vector<FileRecord>& files = manifest.files;
    // Every pair is compared, bounded by kMaxFiles; the error names the line of the later
    // duplicate.
    for (std::size_t f = 1; f < files.size(); ++f)
        for (std::size_t g = 0; g < f; ++g)
            if (files[f].disk == files[g].disk && folded[f] == folded[g])
                return Fail(ReadError::DuplicateName, lines[f]);
    // A default ReadResult means success.
    return ReadResult();
}

}  // namespace manifest
