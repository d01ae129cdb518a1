#include "pack/fat_directory.h"

#include <cstring>

#include "framework/cstring.h"

namespace pack {
namespace {

constexpr int kLongNameCharacters = 13;

enum class Case { None, Lower, Upper, Mixed };

// Letters of one part of an 8.3 name all of one case can be written in the 8.3 entry alone (with
// its lower-case flags); mixed case needs a long name.
Case CaseOf(const std::string& part) {
    Case c = Case::None;
    for (char ch : part) {
        Case letter = ch >= 'a' && ch <= 'z' ? Case::Lower : ch >= 'A' && ch <= 'Z' ? Case::Upper
                                                                                   : Case::None;
        if (letter == Case::None) continue;
        if (c != Case::None && c != letter) return Case::Mixed;
        c = letter;
    }
    return c;
}

bool ShortNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           (c != 0 && std::strchr("!#$%&'()-@^_`{}~", c));
}

// Names of ASCII characters only: others go into the long name (mtools writes short names in
// its own code page, not in 932).
bool PlainShortName(const std::string& name) {
    const size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
    if (dot != std::string::npos && extension.empty()) return false;
    for (const std::string* part : {&base, &extension}) {
        for (char c : *part)
            if (!ShortNameCharacter(c)) return false;  // also a second dot
        if (CaseOf(*part) == Case::Mixed) return false;
    }
    return true;
}

// Characters of a code page 932 name: a double-byte character is one UTF-16 unit too.
int Characters(const std::string& name) {
    int n = 0;
    for (size_t i = 0; i < name.size(); ++i, ++n)
        if (IsShiftJisLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) ++i;
    return n;
}

}  // namespace

int DirectoryEntries(const std::string& name) {
    if (PlainShortName(name)) return 1;
    return 1 + (Characters(name) + kLongNameCharacters - 1) / kLongNameCharacters;
}

}  // namespace pack
