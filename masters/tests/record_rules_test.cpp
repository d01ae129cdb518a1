// The record rules, the master file name test and the record stream, on bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    for (auto& c : cases) {
        std::string r = c.in;
        ApplySizeRule(r);
        EXPECT_EQ(r, c.out) << c.what;
    }
}

TEST(SizeRule, OverRunsSelectedRecordsShrinkTo185AndStay) {
    std::string r187 = Record("400400000107", 187), r190 = Record("400400000111", 190);
    const size_t expected187[] = {186, 185, 185, 185};
    const size_t expected190[] = {189, 188, 187, 186};
    for (int run = 0; run < 4; ++run) {
        ApplySizeRule(r187);
        ApplySizeRule(r190);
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
    for (auto& c : cases) {
        std::string r = c.in;
        ApplyTypeRule(r);
        EXPECT_EQ(r, c.out) << c.in;
    }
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

// Streams bytes through the rule, each record written with CR LF as the work file gets it.
std::string Convert(const std::string& input, RecordRule rule, size_t bufferSize = 7) {
    size_t offset = 0;
    TextLineReader reader(
        [&](char* buffer, size_t size) -> long long {
            size_t n = std::min(size, input.size() - offset);
            input.copy(buffer, n, offset);
            offset += n;
            return static_cast<long long>(n);
        },
        bufferSize);
    std::string out;
    EXPECT_TRUE(ConvertRecords(reader, rule, [&](const std::string& record) {
        out += record + "\r\n";
        return true;
    }));
    return out;
}

TEST(ConvertRecords, TextModeLinesInCrLfOut) {
    const std::string longType = std::string(13, 'x') + "A" + std::string(200000, 'y');
    struct Case {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"LF in", "a\nb\n", "a\r\nb\r\n"},
        {"CR LF in", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"last line without end", "a\nb", "a\r\nb\r\n"},
        {"empty file", "", ""},
        {"empty lines kept", "\n\r\n\n", "\r\n\r\n\r\n"},
        {"lone CR stays", "a\rb\nc\r", "a\rb\r\nc\r\r\n"},
        {"Ctrl-Z ends the input", "a\nb\x1a" "c\nd\n", "a\r\nb\r\n"},
        {"Ctrl-Z right after a line end", "a\r\n\x1a\r\n", "a\r\n"},
        {"long record", longType, std::string(13, 'x') + "Z" + std::string(200000, 'y') + "\r\n"},
        {"records converted each by itself",
         "0123456789abcA\n0123456789abcB\r\n0123456789abcC",
         "0123456789abcZ\r\n0123456789abcZ\r\n0123456789abcC\r\n"},
    };
    for (auto& c : cases) EXPECT_EQ(Convert(c.in, ApplyTypeRule), c.out) << c.what;
}

TEST(ConvertRecords, StopsOnSinkOrReadFailure) {
    TextLineReader ok([n = 0](char* buffer, size_t) mutable -> long long {
        if (n++) return 0;
        buffer[0] = 'a';
        buffer[1] = '\n';
        return 2;
    });
    EXPECT_FALSE(ConvertRecords(ok, ApplySizeRule, [](const std::string&) { return false; }));

    TextLineReader broken([n = 0](char* buffer, size_t) mutable -> long long {
        if (n++) return -1;
        buffer[0] = 'a';
        return 1;
    });
    EXPECT_FALSE(ConvertRecords(broken, ApplySizeRule, [](const std::string&) { return true; }));
}

}  // namespace
