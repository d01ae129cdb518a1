// The record rules and the master file name test, on bytes.
#include <gtest/gtest.h>

#include <string>

#include "masters/record_rules.h"

namespace {

// A record of `length` bytes starting with the two kind fields; the other bytes count up so
// that a dropped or moved byte shows.
std::string Record(const std::string& kind, size_t length) {
    std::string r = kind;
    for (size_t i = r.size(); i < length; ++i) r += static_cast<char>('a' + i % 26);
    return r.substr(0, length);
}

std::string WithoutByte66(const std::string& r) { return r.substr(0, 66) + r.substr(67); }

std::string Apply(RecordRule rule, const std::string& record) {
    std::string out = "before";
    rule(record.data(), record.size(), out);
    EXPECT_EQ(out.substr(0, 6), "before") << "the rule appends, it does not replace";
    return out.substr(6);
}

TEST(SizeRule, DropsByte66OfSelectedRecordsNotYet185Long) {
    const std::string k107 = "400400000107", k111 = "400400000111";
    struct Case {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"186 of 000107", Record(k107, 186), WithoutByte66(Record(k107, 186))},
        {"186 of 000111", Record(k111, 186), WithoutByte66(Record(k111, 186))},
        {"185 stays", Record(k107, 185), Record(k107, 185)},
        {"000108 stays", Record("400400000108", 186), Record("400400000108", 186)},
        {"other first field", Record("400401000107", 186), Record("400401000107", 186)},
        {"67 loses its last byte", Record(k107, 67), Record(k107, 66)},
        {"66 stays", Record(k107, 66), Record(k107, 66)},
        {"exactly the two fields", k107, k107},
        {"shorter than 12", "40040000010", "40040000010"},
        {"empty", "", ""},
        // Bytes, not characters: the lead byte of a double-byte character at 66 goes alone.
        {"double-byte character at 66", k107 + std::string(54, 'x') + "\x8a\xeeyz",
         k107 + std::string(54, 'x') + "\xeeyz"},
    };
    for (auto& c : cases) EXPECT_EQ(Apply(ApplySizeRule, c.in), c.out) << c.what;
}

TEST(SizeRule, OverRunsSelectedRecordsShrinkTo185AndStay) {
    std::string r187 = Record("400400000107", 187), r190 = Record("400400000111", 190);
    const size_t expected187[] = {186, 185, 185, 185};
    const size_t expected190[] = {189, 188, 187, 186};
    for (int run = 0; run < 4; ++run) {
        r187 = Apply(ApplySizeRule, r187);
        r190 = Apply(ApplySizeRule, r190);
        EXPECT_EQ(r187.size(), expected187[run]) << "run " << run;
        EXPECT_EQ(r190.size(), expected190[run]) << "run " << run;
    }
    EXPECT_EQ(r187.substr(0, 66), Record("400400000107", 66));
}

TEST(TypeRule, ReplacesAOrBAtPosition13) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"0123456789abcAxyz", "0123456789abcZxyz"},
        {"0123456789abcB", "0123456789abcZ"},
        {"0123456789abcaxyz", "0123456789abcaxyz"},
        {"0123456789abcCxyz", "0123456789abcCxyz"},
        {"0123456789abcZxyz", "0123456789abcZxyz"},
        {"0123456789abc", "0123456789abc"},     // 13 bytes: no position 13
        {"AAAAAAAAAAAAA", "AAAAAAAAAAAAA"},     // letters elsewhere do not count
        {"", ""},
        // The second byte of a double-byte character at 12-13 is compared like any byte.
        {"012345678901\x82" "Axyz", "012345678901\x82" "Zxyz"},
    };
    for (auto& c : cases) EXPECT_EQ(Apply(ApplyTypeRule, c.in), c.out) << c.in;
}

TEST(MasterFileName, ExactlyThreeCharactersBetweenZaiAndSuffix) {
    struct Case {
        const char* name;
        bool master;
    } cases[] = {
        {"zai001-3.mst", true},
        {"ZAI123-3.MST", true},
        {"Zai0a9-3.Mst", true},
        {"zai\x8e\x9e\x8a\xd4\x95\xaa-3.mst", true},  // three double-byte characters
        {"zai\x8e\x9e" "01-3.mst", true},
        {"zai01-3.mst", false},
        {"zai0001-3.mst", false},
        {"zai\x8e\x9e\x8a\xd4\x95\xaa" "0-3.mst", false},
        {"zai001-3.mst.bak", false},
        {"zai001-4.mst", false},
        {"xai001-3.mst", false},
        {"ZAI000~1.MST", false},
        {"temp.mst", false},
        {"zai", false},
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(IsMasterFileName(c.name), c.master) << c.name;
}

}  // namespace
