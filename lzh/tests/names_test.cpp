// Member names: separators only outside double-byte characters, and which names may be created.
#include "lzh/core/names.h"

#include <gtest/gtest.h>

namespace {

using lzh::NameProblem;

// NormalizeSeparators turns '/' and 0xFF into backslashes and drops repeated, leading and trailing
// ones, as "\\\\A\\\\" becoming "A" shows; LastComponent returns what follows the last separator
// left in the normalized path.
TEST(MemberNames, SeparatorsOnlyOutsideDoubleByteCharacters) {
    struct Case {
        const char* stored;
        const char* path;
        const char* last;
    };
    const Case cases[] = {
        {"ソ表.txt", "ソ表.txt", "ソ表.txt"},
        {"DIR\\ソ.txt", "DIR\\ソ.txt", "ソ.txt"},
        {"予\\能", "予\\能", "能"},
        {"A/B\xFF"
         "C",
         "A\\B\\C", "C"},
        {"\\\\A\\\\", "A", "A"},
        {"表\\", "表", "表"},
        {"\x83", "\x83", "\x83"},  // a lead byte at the end stays a byte
    };
    for (const Case& c : cases) {
        std::string path = lzh::NormalizeSeparators(c.stored);
        EXPECT_EQ(path, c.path) << c.stored;
        EXPECT_EQ(lzh::LastComponent(path), c.last) << c.stored;
    }
}

// Device names are refused in any case and with any extension ("con.txt", "lpt9.dat"), but COM10
// and CONFIG.SYS pass; a trailing dot or space counts as a Dots problem.
TEST(MemberNames, OnlyPlainFileNamesMayBeCreated) {
    struct Case {
        std::string name;
        NameProblem problem;
    };
    const Case cases[] = {
        {"README.TXT", NameProblem::Ok},
        {"ソ表予能.txt", NameProblem::Ok},
        {"a b", NameProblem::Ok},
        {"CONFIG.SYS", NameProblem::Ok},
        {"COM10", NameProblem::Ok},
        {"", NameProblem::Empty},
        {".", NameProblem::Dots},
        {"..", NameProblem::Dots},
        {"NAME.", NameProblem::Dots},
        {"NAME ", NameProblem::Dots},
        {"C:X", NameProblem::DriveOrColon},
        {"FILE:STREAM", NameProblem::DriveOrColon},
        {std::string("A\x01"
                     "B"),
         NameProblem::ControlCharacter},
        {std::string("A\tB"), NameProblem::ControlCharacter},
        {"A?B", NameProblem::ReservedCharacter},
        {"A*", NameProblem::ReservedCharacter},
        {"A\"B", NameProblem::ReservedCharacter},
        {"CON", NameProblem::DeviceName},
        {"con.txt", NameProblem::DeviceName},
        {"Nul", NameProblem::DeviceName},
        {"PRN.LOG", NameProblem::DeviceName},
        {"AUX", NameProblem::DeviceName},
        {"COM1", NameProblem::DeviceName},
        {"lpt9.dat", NameProblem::DeviceName},
        {"\x83", NameProblem::BrokenDoubleByte},
        {"\x83\x20", NameProblem::BrokenDoubleByte},
    };
    for (const Case& c : cases) EXPECT_EQ(lzh::CheckPlainFileName(c.name), c.problem) << c.name;
    // The UTF-16 overload applies the same rules to wide names.
    EXPECT_EQ(lzh::CheckPlainFileName(std::u16string(u"ファイル.txt")), NameProblem::Ok);
    EXPECT_EQ(lzh::CheckPlainFileName(std::u16string(u"NUL.表")), NameProblem::DeviceName);
    EXPECT_EQ(lzh::CheckPlainFileName(std::u16string(u"a:b")), NameProblem::DriveOrColon);
}

// A final 0x5C counts as a separator only if it is not the trail byte of a double-byte character,
// so "\x83\x5C" is false while a backslash after that character is true; 0xFF counts too.
TEST(MemberNames, EndsWithSeparatorReadsTheLastCharacterWhole) {
    struct Case {
        const char* path;
        bool separator;
    } cases[] = {
        {"DIR\\", true},
        {"DIR/", true},
        {"DIR\xFF", true},
        {"DIR", false},
        {"\x83\x5C", false},      // ソ
        {"\x95\x5C", false},      // 表
        {"\x95\x5C\\", true},    // 表 and a backslash
        {"A\x83", false},         // a lead byte at the end stands alone
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(lzh::EndsWithSeparator(c.path), c.separator) << c.path;
}

}  // namespace
