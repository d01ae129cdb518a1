/*
 * The two record rules and the master file name test, all over raw bytes. Each rule appends to the
 * caller's string rather than returning one, so a single buffer collects a whole converted file.
 * The name test walks exactly three characters after the prefix, letting a Shift-JIS lead byte
 * take the next byte with it.
 */
#include "masters/record_rules.h"

#include <cstring>

#include "framework/cstring.h"

namespace {

constexpr size_t kSizeRuleLength = 185;
constexpr size_t kDroppedByte = 66;
constexpr size_t kTypeLetter = 13;

// The length check comes first, so a short record never matches and memcmp never reads past
// `length`.
bool HasAt(const char* record, size_t length, size_t pos, const char* field) {
    size_t n = std::strlen(field);
    return length >= pos + n && std::memcmp(record + pos, field, n) == 0;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(const char* text, const char* lowerPattern, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (LowerAscii(text[i]) != lowerPattern[i]) return false;
    }
    return true;
}

}  // namespace

void ApplySizeRule(const char* record, size_t length, std::string& out) {
    bool selected = HasAt(record, length, 0, "400400") &&
                    (HasAt(record, length, 6, "000107") || HasAt(record, length, 6, "000111"));
    // Example: a selected 186-byte record keeps bytes 0–65, skips byte 66, then appends the 119
    // bytes 67–185, giving 185. The `length > kDroppedByte` test keeps the second count from
    // wrapping below zero.
    if (selected && length != kSizeRuleLength && length > kDroppedByte) {
        out.append(record, kDroppedByte);
        out.append(record + kDroppedByte + 1, length - kDroppedByte - 1);
    } else {
        out.append(record, length);
    }
}

void ApplyTypeRule(const char* record, size_t length, std::string& out) {
    size_t start = out.size();
    out.append(record, length);
    // `length > 13` guarantees that position 13 exists. The write goes to the appended copy at
    // `start + 13`, never to the input.
    if (length > kTypeLetter && (record[kTypeLetter] == 'A' || record[kTypeLetter] == 'B')) {
        out[start + kTypeLetter] = 'Z';
    }
}

bool IsMasterFileName(const char* name) {
    static const char kPrefix[] = "zai";
    static const char kSuffix[] = "-3.mst";
    size_t length = std::strlen(name);
    if (length < 3 || !EqualsIgnoringCase(name, kPrefix, 3)) return false;
    size_t pos = 3;
    for (int characters = 0; characters < 3; ++characters) {
        if (pos >= length) return false;
        // A lead byte that is the name's last byte counts alone, so `pos` never steps past
        // `length`.
        bool doubleByte = IsShiftJisLeadByte(static_cast<unsigned char>(name[pos])) &&
                          pos + 1 < length;
        pos += doubleByte ? 2 : 1;
    }
    // Example: "zai", two double-byte characters and one single byte bring `pos` to 8; exactly six
    // bytes must remain.
    return length - pos == 6 && EqualsIgnoringCase(name + pos, kSuffix, 6);
}
