// mendor-pack with names in Shift-JIS: archive names upper-cased a character at a time, names
// whose last byte is that of a backslash, paths quoted in messages, names without a Shift-JIS
// form, a layout saved with a byte-order mark, two members of one name, and file times outside
// what a header level holds.
#include <gtest/gtest.h>

#include <filesystem>

#if !defined(_WIN32)
#include <utime.h>
#endif

#include "lzh/encoder/member_header_writer.h"
#include "lzh/tests/archive_testing.h"
#include "pack/local_text.h"
#include "pack/set_build.h"
#include "pack/tests/pack_fixture.h"

namespace fs = std::filesystem;

namespace {

using pack_testing::LayoutOf;
using pack_testing::Members;
using pack_testing::Local;
using pack_testing::ReadFile;
using pack_testing::TempRoot;
using pack_testing::WriteFile;

bool Build(const TempRoot& root, std::vector<std::string>& errors,
           pack::BuildResult* built = nullptr) {
    pack::BuildResult result;
    const bool ok =
        pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path("out"), {}, result, errors);
    if (built) *built = result;
    return ok;
}

std::string All(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) all += m + "\n";
    return all;
}

TEST(PackNames, DoubleByteNamesKeepEveryByte) {
    struct Case {
        const char* entry;                                     // layout line, UTF-8
        std::vector<std::pair<std::string, std::string>> sources;  // code page 932 paths
        const char* diskName;                                  // code page 932
        const char* infoLine;
        const char* member;  // the first member's name, or null for a plain file
    } cases[] = {
        // デ is 0x83 0x66: its second byte is no letter to upper-case.
        {u8"archive データ data", {{"data/D.TXT", "d"}}, "データ.lzh", "1,1,データ", "D.TXT"},
        {u8"archive abcデータ data", {{"data/D.TXT", "d"}}, "ABCデータ.lzh", "1,1,ABCデータ",
         "D.TXT"},
        // 表 (0x95 0x5C) and ソ (0x83 0x5C) end in the byte of a backslash.
        {u8"archive 表 hyou", {{"hyou/H.TXT", "h"}}, "表.lzh", "1,1,表", "H.TXT"},
        {u8"archive ソフト soft", {{"soft/S.TXT", "s"}}, "ソフト.lzh", "1,1,ソフト", "S.TXT"},
        {u8"archive TABLE t", {{"t/表", "t"}}, "TABLE.lzh", "1,1,TABLE", "表"},
        {u8"archive SOFT t ソフト", {{"t/ソ", "t"}}, "SOFT.lzh", "1,1,SOFT,ソフト\\", "ソ"},
        {u8"file ソ", {{"ソ", "so"}}, "ソ", "1,2,ソ", nullptr},
        {u8"file F.TXT 表", {{"F.TXT", "f"}}, "F.TXT", "1,2,F.TXT,表\\", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.infoLine);
        TempRoot root;
        WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());
        for (const auto& s : c.sources) WriteFile(root.Path("src/" + Local(s.first)), s.second);
        WriteFile(root.Path("src/layout.txt"), LayoutOf(std::string(c.entry) + "\n"));
        std::vector<std::string> errors;
        ASSERT_TRUE(Build(root, errors)) << All(errors);
        const std::string info = ReadFile(root.Path("out/disk1/info.txt"));
        EXPECT_NE(info.find(std::string("\r\n") + c.infoLine + "\r\n"), std::string::npos) << info;
        const std::string onDisk = root.Path("out/disk1/" + Local(c.diskName));
        ASSERT_TRUE(fs::exists(pack::PathOf(onDisk))) << onDisk;
        if (c.member) {
            auto members = Members(onDisk);
            ASSERT_EQ(members.size(), 1u);
            EXPECT_EQ(members[0].header.path, c.member);
        }
    }
}

TEST(PackNames, MessagesQuotePathsInShiftJis) {
    struct Case {
        const char* layoutEntries;  // UTF-8
        const char* quoted;         // the part of the message naming the path, code page 932
        const char* utf8;           // the same in UTF-8, which must not appear
    } cases[] = {
        {u8"archive A データなし\n", "データなし がありません", u8"データなし"},
        {u8"file 資料/メモ.txt\n", "資料/メモ.txt がありません", u8"メモ"},
        {u8"archive A 空\n", "空: ファイルがありません", u8"空"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted);
        TempRoot root;
        WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());
        fs::create_directories(pack::PathOf(root.Path("src/" + Local("空"))));
        WriteFile(root.Path("src/layout.txt"), LayoutOf(c.layoutEntries));
        std::vector<std::string> errors;
        EXPECT_FALSE(Build(root, errors));
        const std::string all = All(errors);
        EXPECT_NE(all.find(c.quoted), std::string::npos) << all;
        EXPECT_EQ(all.find(c.utf8), std::string::npos) << all;
    }
}

#if !defined(_WIN32)
// Natively file names are UTF-8; messages quote them in code page 932.
TEST(PackNames, ShownPathsAreShiftJisWithAMarkForWhatHasNoForm) {
    struct Case {
        std::string local;
        std::string shown;
    } cases[] = {
        {"dir/A.TXT", "dir/A.TXT"},
        {u8"資料/表.txt", "資料/表.txt"},
        {u8"café.txt", "caf?.txt"},
        {u8"データ/café/ソ", "データ/caf?/ソ"},
        {"\xFF", "?"},  // no UTF-8 at all
    };
    for (const Case& c : cases) EXPECT_EQ(pack::Shown(c.local), c.shown) << c.shown;
}
#endif

TEST(PackNames, ALayoutWithAByteOrderMarkIsRead) {
    TempRoot root;
    WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());
    WriteFile(root.Path("src/a/A.BIN"), "a");
    WriteFile(root.Path("src/layout.txt"), "\xEF\xBB\xBF" + LayoutOf("archive A a\n"));
    std::vector<std::string> errors;
    ASSERT_TRUE(Build(root, errors)) << All(errors);
    const std::string info = ReadFile(root.Path("out/disk1/info.txt"));
    EXPECT_EQ(info.compare(0, 19, "製品 アップデート\r\n"), 0) << info;
}

#if !defined(_WIN32)
// Only natively: the Windows build's file names are code page 932 already.
TEST(PackNames, NamesWithoutAShiftJisFormAreRefusedByName) {
    TempRoot root;
    WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());
    WriteFile(root.Path(u8"src/docs/café.txt"), "c");
    WriteFile(root.Path(u8"src/café.txt"), "c");
    WriteFile(root.Path("src/layout.txt"), LayoutOf("archive DOCS docs\n"));
    std::vector<std::string> errors;
    EXPECT_FALSE(Build(root, errors));
    EXPECT_NE(All(errors).find("「caf?.txt」"), std::string::npos) << All(errors);
    EXPECT_FALSE(fs::exists(root.Path("out")));
    std::string error;
    const std::string cafe = root.Path(u8"src/café.txt");
    EXPECT_FALSE(pack::MakeArchiveOf({cafe}, root.Path("C.lzh"), lzh::WriteMethod::Lh5, 2, error));
    EXPECT_NE(error.find("「caf?.txt」"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(root.Path("C.lzh")));
}
#endif

TEST(PackNames, TwoMembersOfOneNameAreRefused) {
    struct Case {
        std::vector<std::string> files;
        const char* refusal;  // null when the archive is made
    } cases[] = {
        {{"a/same.txt", "b/same.txt"}, "「same.txt」という名前のファイルがこの書庫にもう一つ"},
        {{"a/Same.txt", "b/SAME.TXT"}, "「SAME.TXT」という名前のファイルがこの書庫にもう一つ"},
        {{"a/same.txt", "b/other.txt"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files[1]);
        TempRoot root;
        std::vector<std::string> paths;
        for (const std::string& f : c.files) {
            paths.push_back(root.Path(f));
            WriteFile(paths.back(), f);
        }
        std::string error;
        const bool made = pack::MakeArchiveOf(paths, root.Path("dup.lzh"), lzh::WriteMethod::Lh5,
                                              2, error);
        EXPECT_EQ(made, c.refusal == nullptr) << error;
        EXPECT_EQ(fs::exists(root.Path("dup.lzh")), made);
        if (c.refusal) {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        } else {
            EXPECT_EQ(Members(root.Path("dup.lzh")).size(), 2u);
        }
    }
}

#if !defined(_WIN32)
// Only natively: times before 1970 cannot be set on files under Wine.
TEST(PackNames, TimesOutsideTheHeaderLevelAreClampedWithAWarning) {
    const int64_t k2106 = int64_t{0xFFFFFFFF};
    struct Case {
        int level;
        int64_t time;
        int64_t stored;  // levels 1 and 2: the Unix time; level 0: the time whose DOS time
        bool warned;
    } cases[] = {
        {2, 987156000, 987156000, false},
        {2, -86400, 0, true},                 // 1969-12-31
        {2, k2106 + 86400, k2106, true},      // 2106-02-08
        {1, -1, 0, true},
        {1, k2106, k2106, false},
        {0, 987156000, 987156000, false},
        {0, 157766400, 0, true},              // 1975: level 0 holds 1980 onwards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.time));
        TempRoot root;
        const std::string file = root.Path("OLD.TXT");
        WriteFile(file, "old");
        struct utimbuf times = {static_cast<time_t>(c.time), static_cast<time_t>(c.time)};
        ASSERT_EQ(utime(file.c_str(), &times), 0);
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(pack::MakeArchiveOf({file}, root.Path("T.lzh"), lzh::WriteMethod::Lh5, c.level,
                                        error, &warnings))
            << error;
        auto members = Members(root.Path("T.lzh"));
        ASSERT_EQ(members.size(), 1u);
        if (c.level == 0) {
            // Clamped to 1980-01-01 local time, whatever the zone.
            EXPECT_EQ(members[0].header.dosTime,
                      c.warned ? 0x00210000u : lzh::DosTimeOf(c.stored));
        } else {
            EXPECT_EQ(members[0].header.unixTime, c.stored);
        }
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_NE(warnings[0].find("ヘッダーレベル " + std::to_string(c.level)),
                      std::string::npos)
                << warnings[0];
        }
    }
}
#endif

}  // namespace
