/*
 * Handles member paths as byte strings in code page 932 or as UTF-16. It turns every separator
 * into a single '\', joins folders to names and takes the last component. It also decides whether
 * a name may be created as a plain file. The byte versions step over the second byte of a
 * double-byte character, so a trail byte equal to '\' is never taken as a separator.
 */
#include "lzh/core/names.h"

#include <cstring>

namespace lzh {
namespace {

// Code page 932 lead bytes; each one is followed by a trail byte.
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

template <typename Char>
std::basic_string<Char> JoinPathOf(const std::basic_string<Char>& folder,
                                   const std::basic_string<Char>& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    return folder + static_cast<Char>('\\') + name;
}

// ASCII only, so the result does not depend on the locale.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDeviceName(const std::string& name) {
    // The part before the first dot, without trailing spaces, as Windows compares it.
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = Upper(c);
    static const char* const kDevices[] = {"CON",    "PRN",    "AUX",    "NUL",
                                           "CLOCK$", "CONIN$", "CONOUT$"};
    for (const char* d : kDevices)
        if (stem == d) return true;
    // COM1 to COM9 and LPT1 to LPT9; "COM0" is not a device.
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

}  // namespace

std::string NormalizeSeparators(const std::string& path) {
    std::string out;
    bool separatorPending = false;
    for (size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (c == '\\' || c == '/' || c == 0xFF) {
            // A separator is written only before a later character, so leading and trailing runs
            // vanish: "\a//b\" becomes "a\b".
            separatorPending = !out.empty();
            continue;
        }
        if (separatorPending) out += '\\';
        separatorPending = false;
        out += path[i];
        if (IsLeadByte(c) && i + 1 < path.size())
            out += path[++i];  // the second byte, whatever it is
    }
    return out;
}

std::u16string NormalizeSeparators(const std::u16string& path) {
    std::u16string out;
    for (char16_t c : path) {
        if (c == u'\\' || c == u'/' || c == 0xFFFF) {
            // Leading separators are dropped by the empty test; repeated ones collapse into one.
            if (!out.empty() && out.back() != u'\\') out += u'\\';
            continue;
        }
        out += c;
    }
    if (!out.empty() && out.back() == u'\\') out.pop_back();
    return out;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return JoinPathOf(folder, name);
}
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name) {
    return JoinPathOf(folder, name);
}

std::string LastComponent(const std::string& path) {
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        // A lead byte makes the next byte part of the same character, whatever its value.
        if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            ++i;
        } else if (path[i] == '\\') {
            start = i + 1;
        }
    }
    return path.substr(start);
}

std::u16string LastComponent(const std::u16string& path) {
    size_t sep = path.rfind(u'\\');
    return sep == std::u16string::npos ? path : path.substr(sep + 1);
}

NameProblem CheckPlainFileName(const std::string& name) {
    if (name.empty()) return NameProblem::Empty;
    if (name == "." || name == "..") return NameProblem::Dots;
    for (size_t i = 0; i < name.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsLeadByte(c)) {
            if (i + 1 >= name.size()) return NameProblem::BrokenDoubleByte;
            unsigned char t = static_cast<unsigned char>(name[i + 1]);
            // A trail byte outside 0x40..0xFC, or 0x7F, makes the pair broken; a valid trail byte
            // is not checked against the reserved characters.
            if (t < 0x40 || t == 0x7F || t > 0xFC) return NameProblem::BrokenDoubleByte;
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F) return NameProblem::ControlCharacter;
        if (c == ':') return NameProblem::DriveOrColon;
        if (std::strchr("<>\"|?*\\/", c)) return NameProblem::ReservedCharacter;
    }
    // Device names are tested only after each byte passes, so a name with a reserved character is
    // reported as such.
    if (IsDeviceName(name)) return NameProblem::DeviceName;
    // Windows drops trailing dots and spaces, so "a." would land on "a" and ". ." on nothing.
    char last = name.back();
    if (last == '.' || last == ' ') return NameProblem::Dots;
    return NameProblem::Ok;
}

NameProblem CheckPlainFileName(const std::u16string& name) {
    // The same rules apply to the ASCII characters; any other character is an ordinary one.
    std::string shadow;
    // Every non-ASCII character becomes 'x', which matches no rule and no device name.
    for (char16_t c : name) shadow += c < 0x80 ? static_cast<char>(c) : 'x';
    return CheckPlainFileName(shadow);
}

}  // namespace lzh
