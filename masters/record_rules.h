#pragma once
// The record rules of the material master conversions and the master file name test. They look
// at single bytes, never at characters: a double-byte character takes two positions. Pure code,
// also built natively.
#include <cstddef>
#include <string>

// Appends one record (a line without its line end), rewritten by the rule, to `out`.
using RecordRule = void (*)(const char* record, size_t length, std::string& out);

// A record of kind "400400" + "000107" or "000111" that is not exactly 185 bytes long loses the
// byte at position 66 (a record of 66 bytes or fewer has none and stays as it is).
void ApplySizeRule(const char* record, size_t length, std::string& out);
// A record with "A" or "B" at position 13 gets "Z" there.
void ApplyTypeRule(const char* record, size_t length, std::string& out);

// True when the name is "zai", exactly three characters, then "-3.mst", letter case ignored.
// A Shift-JIS double-byte character counts as one character, as in the directory search.
bool IsMasterFileName(const char* name);
// The longest name IsMasterFileName accepts, in bytes.
constexpr size_t kLongestMasterFileName = 3 + 3 * 2 + 6;
