#include "manifest/set_manifest.h"


namespace manifest {

namespace {

constexpr char kHeader[] = "MENDOR-SET ";

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// ASCII letters upper-cased, double-byte characters kept whole (their second byte may look
// like a letter).
std::string FoldName(const std::string& name) {
    std::string folded = name;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(folded[i]);
        if (IsLeadByte(c)) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            folded[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return folded;
}

bool StartsWith(const std::string& text, const char* prefix, std::string& rest) {
    const std::string p(prefix);
    if (text.compare(0, p.size(), p) != 0) return false;
    rest = text.substr(p.size());
    return true;
}

// Decimal digits only, no sign, no leading zero, at most max.
bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) return false;
    uint64_t number = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(ch - '0');
        if (number > (max - digit) / 10) return false;
        number = number * 10 + digit;
    }
    value = number;
    return true;
}

std::string Lower(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'F') ch = static_cast<char>(ch - 'A' + 'a');
    return text;
}

bool HasControlCharacter(const std::string& text) {
    for (char ch : text)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) return true;
    return false;
}

// Splits off the text up to the next blank; false when there is no blank.
bool NextField(std::string& rest, std::string& field) {
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) return false;
    field = rest.substr(0, blank);
    rest = rest.substr(blank + 1);
    return true;
}

class Reader {
  public:
    Reader(const char* data, std::size_t size) : m_data(data), m_size(size) {}

    // The next line without its line break (LF or CR LF). False at the end of the data, and
    // with truncated set when the data ends inside a line.
    bool Next(std::string& line, bool& truncated) {
        truncated = false;
        ++m_line;
        if (m_pos >= m_size) return false;
        std::size_t end = m_pos;
        while (end < m_size && m_data[end] != '\n') ++end;
        if (end >= m_size) {
            truncated = true;
            return false;
        }
        std::size_t length = end - m_pos;
        if (length > 0 && m_data[m_pos + length - 1] == '\r') --length;
        line.assign(m_data + m_pos, length);
        m_pos = end + 1;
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

bool IsHexDigits(const std::string& text, std::size_t length) {
    if (text.size() != length) return false;
    for (char ch : text) {
        const bool hex = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') ||
                         (ch >= 'A' && ch <= 'F');
        if (!hex) return false;
    }
    return true;
}

bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameBytes || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(c)) {
            // A lead byte needs its second byte; a byte below 0x40 would start another character.
            if (i + 1 >= name.size() || static_cast<unsigned char>(name[i + 1]) < 0x40) return false;
            ++i;
        } else if (c < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':') {
            return false;
        }
    }
    return true;
}

bool SameName(const std::string& a, const std::string& b) { return FoldName(a) == FoldName(b); }

const FileRecord* SetManifest::Find(int disk, const std::string& name) const {
    const std::string folded = FoldName(name);
    for (const FileRecord& file : files)
        if (file.disk == disk && FoldName(file.name) == folded) return &file;
    return nullptr;
}

ReadResult ReadManifest(const char* data, std::size_t size, SetManifest& manifest) {
    manifest = SetManifest();
    Reader reader(data, size);
    std::string line, rest;
    bool truncated = false;
    auto next = [&]() { return reader.Next(line, truncated); };

    // The version comes first: a later version may write anything after it.
    if (!next()) return Fail(truncated ? ReadError::Truncated : ReadError::NotManifest, reader.line());
    if (!StartsWith(line, kHeader, rest) || rest.empty() ||
        rest.find_first_not_of("0123456789") != std::string::npos)
        return Fail(ReadError::NotManifest, reader.line());
    uint64_t version = 0;
    if (!ParseNumber(rest, 1000000, version) || version != static_cast<uint64_t>(kVersion))
        return Fail(ReadError::UnknownVersion, reader.line());

    if (!next()) return Fail(ReadError::Truncated, reader.line());
    if (!StartsWith(line, "set ", rest)) return Fail(ReadError::BadRecord, reader.line());
    if (!IsHexDigits(rest, 32)) return Fail(ReadError::BadSetId, reader.line());
    manifest.setId = Lower(rest);

    if (!next()) return Fail(ReadError::Truncated, reader.line());
    if (!StartsWith(line, "title ", rest)) return Fail(ReadError::BadRecord, reader.line());
    if (rest.size() > kMaxTitleBytes || HasControlCharacter(rest))
        return Fail(ReadError::BadRecord, reader.line());
    manifest.title = rest;

    if (!next()) return Fail(ReadError::Truncated, reader.line());
    uint64_t number = 0;
    if (!StartsWith(line, "disks ", rest)) return Fail(ReadError::BadRecord, reader.line());
    if (!ParseNumber(rest, kMaxDisks, number) || number == 0)
        return Fail(ReadError::BadNumber, reader.line());
    manifest.diskCount = static_cast<int>(number);

    std::vector<std::string> names;  // "<disk> <folded name>" of each file
    std::vector<int> lines;          // and its line
    bool first = true;
    for (;;) {
        if (!next()) return Fail(ReadError::Truncated, reader.line());
        if (line == "end") break;
        if (first && StartsWith(line, "sequence ", rest)) {
            first = false;
            if (!ParseNumber(rest, UINT64_MAX, manifest.sequence))
                return Fail(ReadError::BadNumber, reader.line());
            manifest.hasSequence = true;
            continue;
        }
        first = false;
        if (!StartsWith(line, "file ", rest)) return Fail(ReadError::BadRecord, reader.line());
        std::string diskField, sizeField, hashField;
        if (!NextField(rest, diskField) || !NextField(rest, sizeField) || !NextField(rest, hashField))
            return Fail(ReadError::BadRecord, reader.line());
        FileRecord file;
        if (!ParseNumber(diskField, kMaxDisks, number)) return Fail(ReadError::BadNumber, reader.line());
        if (number == 0 || number > static_cast<uint64_t>(manifest.diskCount))
            return Fail(ReadError::BadDisk, reader.line());
        file.disk = static_cast<int>(number);
        if (!ParseNumber(sizeField, kMaxFileSize, file.size))
            return Fail(ReadError::BadNumber, reader.line());
        if (!IsHexDigits(hashField, 64)) return Fail(ReadError::BadHash, reader.line());
        file.sha256 = Lower(hashField);
        if (!IsPlainName(rest) || SameName(rest, kFileName))
            return Fail(ReadError::BadName, reader.line());
        file.name = rest;
        if (manifest.files.size() >= kMaxFiles) return Fail(ReadError::BadRecord, reader.line());
        names.push_back(diskField + " " + FoldName(rest));
        lines.push_back(reader.line());
        manifest.files.push_back(file);
    }
    if (next() || truncated) return Fail(ReadError::TrailingData, reader.line());
    // Each name against those before it (a set has at most kMaxFiles files).
    for (std::size_t f = 1; f < names.size(); ++f)
        for (std::size_t g = 0; g < f; ++g)
            if (names[f] == names[g]) return Fail(ReadError::DuplicateName, lines[f]);
    return ReadResult();
}

}  // namespace manifest
