// mendor-pack check on a correct set, on copies with one seeded mistake each, and on the
// bundled sample.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "lzh/tests/test_encoder.h"
#include "pack/set_check.h"
#include "pack/tests/pack_fixture.h"

namespace fs = std::filesystem;

namespace {

using pack::Finding;
using pack::Severity;
using pack_testing::GoodSet;
using pack_testing::TempRoot;

// Reads the named folders under root as one set and returns every finding, warnings included, so
// each test decides which severities matter.
std::vector<Finding> CheckFolders(const TempRoot& root, const std::vector<std::string>& disks,
                                  const pack::CheckOptions& options = {}) {
    std::vector<std::string> paths;
    for (const std::string& d : disks) paths.push_back(root.Path(d));
    pack::DiskSet set;
    std::string error;
    // A failed read fails the test, yet the check still runs on what was read.
    EXPECT_TRUE(set.Read(paths, error)) << error;
    return pack::CheckUpdateSet(set, options);
}

// One line per finding, E or W first, printed when an expectation fails.
std::string Describe(const std::vector<Finding>& findings) {
    std::string s;
    for (const Finding& f : findings)
        s += std::string(f.severity == Severity::Error ? "E " : "W ") + f.where + ": " + f.text +
             "\n";
    return s;
}

// The fixture's correct set must draw not even a warning.
TEST(PackCheck, CorrectSetHasNoFindings) {
    TempRoot root;
    GoodSet().Write(root);
    std::vector<Finding> findings = CheckFolders(root, {"disk1", "disk2"});
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// A seeded mistake counts as found when some error's where equals this where exactly and its text
// contains this text; other findings may appear alongside.
struct Mistake {
    const char* name;
    std::function<void(GoodSet&)> editInfo;          // before the set is written
    std::function<void(const TempRoot&)> editFiles;  // after
    const char* where;                               // the finding's place
    const char* text;                                // part of its text
};

// Writes bytes at path under root through the fixture's WriteFile; every case passes complete file
// content.
void AppendArchive(const TempRoot& root, const char* path, const std::string& bytes) {
    pack_testing::WriteFile(root.Path(path), bytes);
}

TEST(PackCheck, FindsEachSeededMistake) {
    const Mistake mistakes[] = {
        {"more than 100 entries",
         [](GoodSet& s) {
             for (int i = 0; i < 100; ++i) s.lines.push_back("2,2,MASTER21.DAT,MASTER\\21\\");
         },
         nullptr, "info.txt 142行目", "100 件を超えて"},
        {"a line that is no entry", [](GoodSet& s) { s.lines.push_back("2,1"); }, nullptr,
         "info.txt 47行目", "インストール項目ではありません"},
        {"a disk number that does not parse", [](GoodSet& s) { s.lines[41] = "l,1,PROG"; }, nullptr,
         "info.txt 42行目", "ディスク番号「l」"},
        {"a kind that does not parse", [](GoodSet& s) { s.lines[41] = "1,a,PROG"; }, nullptr,
         "info.txt 42行目", "種類「a」"},
        {"a disk number Mendor refuses the update for",
         [](GoodSet& s) { s.lines[41] = "1000,1,PROG"; }, nullptr, "info.txt 42行目",
         "この更新全体を受け付けません"},
        {"a field after the subfolder", [](GoodSet& s) { s.lines[44] = "2,1,DATA,DATA\\,X"; },
         nullptr, "info.txt 45行目", "「,X」"},
        {"tabs past the hundredth",
         [](GoodSet& s) {
             s.lines[24] = "";
             for (int i = 0; i < 101; ++i) s.lines[24] += "行\t\t";
         },
         nullptr, "info.txt 25行目", "タブが 100 組"},
        {"no title", [](GoodSet& s) { s.lines[0] = ""; }, nullptr, "info.txt 1行目", "タイトル"},
        {"fewer than 41 lines", [](GoodSet& s) { s.lines.resize(30); }, nullptr, "info.txt",
         "30 行しかありません"},
        {"an entry naming the wrong disk", [](GoodSet& s) { s.lines[44] = "1,1,DATA,DATA\\"; },
         nullptr, "info.txt 45行目", "disk1 に DATA.lzh がありません。(あるのは disk2)"},
        {"a disk the set does not have", [](GoodSet& s) { s.lines[45] = "3,2,MASTER21.DAT,M\\"; },
         nullptr, "info.txt 46行目", "ディスク 3 がありません"},
        {"a missing plain file", nullptr,
         [](const TempRoot& r) { fs::remove(r.Path("disk1/README.TXT")); }, "info.txt 44行目",
         "disk1 に README.TXT がありません"},
        {"an archive with a broken CRC", nullptr,
         [](const TempRoot& r) {
             // The archive is read whole, the byte three from its end is flipped and the result
             // written back, so the decoded data no longer matches its CRC.
             std::string a = pack_testing::ReadFile(r.Path("disk2/DATA.lzh"));
             a[a.size() - 3] ^= 0x55;
             AppendArchive(r, "disk2/DATA.lzh", a);
         },
         "disk2\\DATA.lzh", "DATA.lzh"},
        {"an archive of a method Mendor does not read", nullptr,
         [](const TempRoot& r) {
             // A level-2 member whose method -lh9- the finding must name.
             lzh_testing::TestMember m;
             m.method = "-lh9-";
             m.level = 2;
             m.name = "PROG.EXE";
             m.packed = m.original = "abc";
             // PROG.lzh becomes a one-member archive built by the test encoder.
             AppendArchive(r, "disk1/PROG.lzh",
                           lzh_testing::MakeArchive({lzh_testing::MakeMember(m)}));
         },
         "disk1\\PROG.lzh", "-lh9-"},
        {"a member name Mendor refuses", nullptr,
         [](const TempRoot& r) {
             // A member name with a colon; this error is placed on the archive, not on an info.txt
             // line.
             AppendArchive(r, "disk2/DATA.lzh", pack_testing::Archive({{"A:B.DAT", "x"}}));
         },
         "disk2\\DATA.lzh", "コロン"},
        {"a start archive missing for an edition", nullptr,
         [](const TempRoot& r) { fs::remove(r.Path("disk1/START2.lzh")); }, "info.txt 43行目",
         "START2.lzh (システム名 2「Pro」の製品用) がありません"},
        {"start archives for the maker rule", [](GoodSet& s) { s.lines[18] = "piroset1.ini"; },
         nullptr, "info.txt 43行目", "START0.lzh"},
        {"a broken start archive", nullptr,
         [](const TempRoot& r) { AppendArchive(r, "disk1/START1.lzh", "not an archive"); },
         "disk1\\START1.lzh", "START1.lzh"},
        {"a plain file's subfolder without a backslash",
         [](GoodSet& s) { s.lines[43] = "1,2,README.TXT,DOC"; }, nullptr, "info.txt 44行目",
         "<インストール先>DOCREADME.TXT"},
        {"a picture that does not load", nullptr,
         [](const TempRoot& r) { pack_testing::WriteFile(r.Path("disk1/notice.bmp"), "BMxx"); },
         "info.txt 22行目", "disk1\\notice.bmp は Mendor が表示できるビットマップではありません"},
        {"a missing picture", nullptr,
         [](const TempRoot& r) { fs::remove(r.Path("disk1/view.bmp")); }, "info.txt 21行目",
         "disk1 に view.bmp がありません"},
        {"an entry on disk 1 after disk 2",
         [](GoodSet& s) { s.lines.push_back("1,2,README.TXT,DOC\\"); }, nullptr, "info.txt 47行目",
         "ディスク 2 のあとにディスク 1"},
        {"no Mendor.exe on disk 1", nullptr,
         [](const TempRoot& r) { fs::remove(r.Path("disk1/Mendor.exe")); }, "disk1",
         "Mendor.exe がありません"},
        {"no info.txt", nullptr, [](const TempRoot& r) { fs::remove(r.Path("disk1/info.txt")); },
         "disk1", "info.txt がありません"},
        {"a disk over capacity", nullptr,
         [](const TempRoot& r) {
             // 1457664 − 512 = 1457152 bytes leaves only 512 bytes of the floppy for disk 2's
             // other files, too few, so the disk is over capacity.
             pack_testing::WriteFile(r.Path("disk2/EXTRA.BIN"), std::string(1457664 - 512, 'x'));
         },
         "disk2", "容量 1457664 バイトを超えています"},
        {"info.txt saved in UTF-8",
         [](GoodSet& s) {
             // The lines of Japanese text in UTF-8: every other line is ASCII.
             s.lines[0] = u8"製品 アップデート";
             s.lines[1] = u8"製品";
             s.lines[24] = u8"更新します。\t\t次へ";
             s.lines[25] = u8"フォルダ";
         },
         nullptr, "info.txt 1行目", "UTF-8"},
        {"a byte that is no Shift-JIS character",
         [](GoodSet& s) { s.lines[1] = "\xFF\x81"; }, nullptr, "info.txt 2行目", "0xFF"},
        {"a lead byte without its second byte",
         [](GoodSet& s) { s.lines[2] = "\x81"; }, nullptr, "info.txt 3行目", "0x81"},
        {"a positional line missing: the first entry read as keyword 15",
         [](GoodSet& s) { s.lines.erase(s.lines.begin() + 29); }, nullptr, "info.txt 41行目",
         "「1,1,PROG」はインストール項目の形ですが、41行目はシステム名 15 の行です "
         "(インストール項目は 42行目から)"},
        {"a device name as a plain file",
         [](GoodSet& s) { s.lines.push_back("2,2,CON,DOC\\"); }, nullptr, "info.txt 47行目",
         "「CON」"},
        {"a device name with an extension",
         [](GoodSet& s) { s.lines.push_back("2,2,NUL.TXT"); }, nullptr, "info.txt 47行目",
         "「NUL.TXT」"},
        {"a star in an archive's name", [](GoodSet& s) { s.lines.push_back("2,1,A*B"); }, nullptr,
         "info.txt 47行目", "「A*B.lzh」"},
        {"a question mark in a file name", [](GoodSet& s) { s.lines.push_back("2,2,q?x.txt"); },
         nullptr, "info.txt 47行目", "「Q?X.TXT」"},
        {"a less-than sign in a file name", [](GoodSet& s) { s.lines.push_back("2,2,a<b.txt"); },
         nullptr, "info.txt 47行目", "「A<B.TXT」"},
#if !defined(_WIN32)
        // Natively only: a file name is UTF-8 there, and café has no Shift-JIS form.
        {"a file name without a Shift-JIS form", nullptr,
         [](const TempRoot& r) { pack_testing::WriteFile(r.Path(u8"disk2/café.txt"), "c"); },
         "disk2", "「caf?.txt」"},
#endif
        {"a device name as a subfolder",
         [](GoodSet& s) { s.lines[43] = "1,2,README.TXT,DOC\\AUX\\"; }, nullptr,
         "info.txt 44行目", "「AUX」"},
        // Entries that would write outside the product folder or over Mendor's own files.
        {"a subfolder that climbs out", [](GoodSet& s) { s.lines[43] = "1,2,README.TXT,..\\OUTSIDE\\"; },
         nullptr, "info.txt 44行目", "「..\\OUTSIDE\\README.TXT」はインストール先フォルダの外"},
        {"a subfolder on a drive", [](GoodSet& s) { s.lines[44] = "2,1,DATA,C:\\"; }, nullptr,
         "info.txt 45行目", "インストール先フォルダの外"},
        {"a subfolder from the root", [](GoodSet& s) { s.lines[44] = "2,1,DATA,\\WINDOWS\\"; },
         nullptr, "info.txt 45行目", "インストール先フォルダの外"},
        {"a network subfolder",
         [](GoodSet& s) { s.lines[44] = "2,1,DATA,\\\\server\\share\\"; }, nullptr,
         "info.txt 45行目", "インストール先フォルダの外"},
        {"a file into the journal",
         [](GoodSet& s) { s.lines[43] = "1,2,README.TXT,mendor-journal\\run\\"; }, nullptr,
         "info.txt 44行目", "Mendor 自身のファイル"},
        {"an archive member on the log", nullptr,
         [](const TempRoot& r) {
             AppendArchive(r, "disk1/PROG.lzh", pack_testing::Archive({{"Mendor.log", "x"}}));
         },
         "info.txt 42行目", "書庫の 「Mendor.log」は Mendor 自身のファイル"},
    };
    // Each case starts from a fresh root: info edits run on the GoodSet before it is written, file
    // edits on the written folders after.
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.name);
        TempRoot root;
        GoodSet set;
        if (m.editInfo) m.editInfo(set);
        set.Write(root);
        if (m.editFiles) m.editFiles(root);
        std::vector<Finding> findings = CheckFolders(root, {"disk1", "disk2"});
        bool found = false;
        for (const Finding& f : findings)
            found = found || (f.severity == Severity::Error && f.where == m.where &&
                              f.text.find(m.text) != std::string::npos);
        EXPECT_TRUE(found) << Describe(findings);
    }
}

// Disk 3 gets THIRD.TXT and its own four pictures so that nothing is reported but the return to
// disk 2.
TEST(PackCheck, ThreeDisksOutOfOrderAndAThirdDiskAskedAgain) {
    TempRoot root;
    GoodSet set;
    set.lines.push_back("3,2,THIRD.TXT");
    set.lines.push_back("2,2,MASTER21.DAT,MASTER\\21\\");
    set.Write(root);
    pack_testing::WriteFile(root.Path("disk3/THIRD.TXT"), "3");
    for (const char* p : {"view.bmp", "notice.bmp", "folder.bmp", "confirm.bmp"})
        pack_testing::WriteFile(root.Path("disk3/") + p, pack_testing::TinyBitmap());
    std::vector<Finding> findings = CheckFolders(root, {"disk1", "disk2", "disk3"});
    ASSERT_EQ(findings.size(), 1u) << Describe(findings);
    EXPECT_EQ(findings[0].where, "info.txt 48行目");
    EXPECT_NE(findings[0].text.find("ディスク 2 がディスク 3 のあとでもう一度"), std::string::npos);
}

// Things Mendor copes with are warnings: the set still passes.
TEST(PackCheck, WarningsDoNotFailTheSet) {
    TempRoot root;
    GoodSet set;
    set.lines.push_back("");  // a blank line is skipped
    set.lines[18] = "NULL";   // piroset1.ini products would need START0/99
    set.lines.insert(set.lines.begin() + 44, "1,3,README.TXT,DOC\\");  // kind 3: a plain file
    set.Write(root);
    fs::remove(root.Path("disk2/folder.bmp"));  // not shown while disk 2 is in the drive
    fs::remove(root.Path("disk1/Mendor.exe"));
    pack::CheckOptions options;
    // Without it the removed Mendor.exe would be an error rather than a warning.
    options.programLater = true;
    std::vector<Finding> findings = CheckFolders(root, {"disk1", "disk2"}, options);
    // The five changes above must yield exactly six findings, none of them an error.
    EXPECT_EQ(findings.size(), 6u) << Describe(findings);
    for (const Finding& f : findings)
        EXPECT_EQ(f.severity, Severity::Warning) << Describe(findings);
}

// The sample is copied into a temporary root and checked there; it may draw warnings but no
// errors.
TEST(PackCheck, BundledSamplePasses) {
    TempRoot root;
    for (const char* disk : {"disk1", "disk2"})
        fs::copy(fs::path(PACK_SAMPLES) / disk, root.Path(disk), fs::copy_options::recursive);
    std::vector<Finding> findings =
        CheckFolders(root, {"disk1", "disk2"}, pack::CheckOptions{pack::kFloppyCapacity, true});
    for (const Finding& f : findings)
        EXPECT_EQ(f.severity, Severity::Warning) << Describe(findings);
}

}  // namespace
