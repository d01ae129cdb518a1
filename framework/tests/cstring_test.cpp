#include "framework/cstring.h"

#include <gtest/gtest.h>

TEST(CStringUpper, LeavesDoubleByteCharactersIntact) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"data3", "DATA3"},
        {"abc-Z9.lzh", "ABC-Z9.LZH"},
        // "ａ" is 0x82 0x81: neither byte changes.
        {"\x82\x81z", "\x82\x81Z"},
        // Trail bytes in the ASCII letter range (0x82 0x61..., 0x83 0x5C "ソ") stay as they are.
        {"\x82\x61\x82\x7A" "a", "\x82\x61\x82\x7A" "A"},
        {"\x83\x5Cx", "\x83\x5CX"},
        // Half-width katakana are single bytes and not letters.
        {"\xB1\xAFp", "\xB1\xAFP"},
        // A lead byte at the very end has nothing after it to protect.
        {"a\x82", "A\x82"},
    };
    for (const Case& c : cases) {
        CString s(c.in);
        s.MakeUpper();
        EXPECT_EQ(s.str(), std::string(c.out)) << c.in;
    }
}

TEST(CStringFind, MatchesOnlyAtCharacterBoundaries) {
    CString s("\x83\x5C" "a\\b");  // "ソa\b": the first 0x5C is a trail byte
    EXPECT_EQ(s.Find('\\'), 3);
    EXPECT_EQ(s.Find("a"), 2);
    EXPECT_EQ(s.Find(""), 0);
    EXPECT_EQ(s.Find("zz"), -1);
    EXPECT_EQ(CString("Foo Pro 5").Find("Pro"), 4);
    // The trail byte 0x61 of "ａ" is not the letter a.
    EXPECT_EQ(CString("\x82\x61").Find("a"), -1);
}

TEST(FindCharacterOf, StepsOverDoubleByteCharacters) {
    struct Case {
        const char* text;
        size_t position;
    } cases[] = {
        {"a\\b", 1},
        {"x/y", 1},
        {"c:", 1},
        // "表" (0x95 0x5C) and "ソ" (0x83 0x5C) end in the byte of a backslash.
        {"\x95\x5C", std::string::npos},
        {"\x83\x5C" "ft", std::string::npos},
        {"\x83\x5C\\", 2},
        // A lead byte at the very end stands alone.
        {"ab\x83", std::string::npos},
        {"", std::string::npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCharacterOf(c.text, "\\/:"), c.position) << c.text;
}

TEST(FormatString, GrowsToTheWholeResult) {
    std::string longText(5000, 'x');
    CString s = FormatString("%d %s", 3, longText.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
    EXPECT_EQ(s.Left(2), CString("3 "));
}
