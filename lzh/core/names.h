#pragma once
// Member names: stored paths in code page 932 (a '\' or '/' or 0xFF separates folders only
// outside double-byte characters, so the second byte of ソ or 表 stays part of the name), or
// in UTF-16; and the test that a name is a plain file name safe to create.
#include <string>

namespace lzh {

// The path with every separator made '\', empty components dropped.
std::string NormalizeSeparators(const std::string& path);
std::u16string NormalizeSeparators(const std::u16string& path);
std::string JoinPath(const std::string& folder, const std::string& name);
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name);

// The last character is a separator ('\', '/' or 0xFF) rather than the second byte of a
// double-byte character.
bool EndsWithSeparator(const std::string& path);

// The part after the last '\' of a normalized path (double-byte aware).
std::string LastComponent(const std::string& path);
std::u16string LastComponent(const std::u16string& path);

// Why a name cannot be created as a file in the destination folder, or Ok.
enum class NameProblem {
    Ok,
    Empty,
    Dots,
    DriveOrColon,
    ControlCharacter,
    ReservedCharacter,
    DeviceName,
    BrokenDoubleByte
};
NameProblem CheckPlainFileName(const std::string& name);
NameProblem CheckPlainFileName(const std::u16string& name);

}  // namespace lzh
