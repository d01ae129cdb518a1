// The conversions over real folders under Wine: whole files through the work file, the
// listing, the settings file, and failures that must leave a master file as it was.
#include "masters/material_conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "masters/tests/master_tree.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

const std::string kSizeKind = "400400000107";
const std::string kTypeA = "0123456789abcA";
const std::string kTypeZ = "0123456789abcZ";
// The search pattern, split so that "??-" is not read as a trigraph.
const std::string kPattern = "zai??" "?-3.mst";

// `length` bytes starting with `head`; the rest counts up so that a dropped byte shows.
std::string Record(const std::string& head, size_t length) {
    std::string r = head;
    for (size_t i = r.size(); i < length; ++i) r += static_cast<char>('a' + i % 26);
    return r.substr(0, length);
}

std::string DropByte66(const std::string& r) { return r.substr(0, 66) + r.substr(67); }

struct FileCase {
    std::string folder;  // "1" or "21"
    std::string name;
    std::string in, out;
};

// Puts the files under a new master folder, runs the conversion and compares every file.
void ExpectConversion(int (*convert)(const char*, const ReplaceMaster&),
                      const std::vector<FileCase>& cases) {
    TempDir dir;
    MasterTree tree(dir.path());
    for (const FileCase& c : cases) {
        ASSERT_TRUE(WriteFileBytes(tree.master() + c.folder + "\\" + c.name, c.in));
    }
    EXPECT_EQ(convert(tree.settings().c_str(), nullptr), 1);
    for (const FileCase& c : cases) {
        EXPECT_EQ(ReadFileBytes(tree.master() + c.folder + "\\" + c.name), c.out)
            << c.folder << "\\" << c.name;
    }
    EXPECT_FALSE(FileExists(tree.set1() + "temp.mst"));
    EXPECT_FALSE(FileExists(tree.set21() + "temp.mst"));
}

TEST(MaterialSize, RewritesEveryMasterFileOfBothFolders) {
    const std::string r186 = Record(kSizeKind, 186), r111 = Record("400400000111", 200);
    const std::string r185 = Record(kSizeKind, 185), r108 = Record("400400000108", 186);
    const std::string r67 = Record(kSizeKind, 67), r66 = Record(kSizeKind, 66);
    const std::vector<FileCase> cases = {
        {"1", "zai001-3.mst",
         r186 + "\r\n" + r185 + "\r\n" + r108 + "\r\n" + r67 + "\r\n" + r66 + "\r\n" +
             "40040000010\r\n",
         DropByte66(r186) + "\r\n" + r185 + "\r\n" + r108 + "\r\n" + r66 + "\r\n" + r66 +
             "\r\n" + "40040000010\r\n"},
        // LF in, CR LF out; a last line without line end; a lone CR stays in its record.
        {"1", "zai002-3.mst", r111 + "\n\na\rb\n" + r186,
         DropByte66(r111) + "\r\n\r\na\rb\r\n" + DropByte66(r186) + "\r\n"},
        {"1", "zai003-3.mst", "", ""},
        // A Ctrl-Z ends the input: it and what follows are gone.
        {"21", "zai001-3.mst", r186 + "\r\n\x1a" + r186 + "\r\n", DropByte66(r186) + "\r\n"},
        {"21", "zai004-3.mst", "x\r\n\x1a", "x\r\n"},
    };
    ExpectConversion(ConvertMaterialSize, cases);
}

TEST(MaterialSize, SelectedRecordsShrinkOneByteARunDownTo185) {
    TempDir dir;
    MasterTree tree(dir.path());
    const std::string path = tree.set1() + "zai001-3.mst";
    ASSERT_TRUE(WriteRecords(path, {Record(kSizeKind, 187), Record(kSizeKind, 190)}));
    const size_t expected[][2] = {{186, 189}, {185, 188}, {185, 187}};
    for (auto& lengths : expected) {
        ASSERT_EQ(ConvertMaterialSize(tree.settings().c_str()), 1);
        std::string bytes = ReadFileBytes(path);
        size_t first = bytes.find("\r\n");
        ASSERT_NE(first, std::string::npos);
        EXPECT_EQ(first, lengths[0]);
        EXPECT_EQ(bytes.size() - first - 4, lengths[1]);
    }
}

TEST(MaterialType, ReplacesTheTypeLetterInBothFolders) {
    const std::vector<FileCase> cases = {
        {"1", "zai001-3.mst",
         kTypeA + "xyz\r\n0123456789abcB\r\n0123456789abca\r\n0123456789abcC\r\n" + kTypeZ +
             "\r\n0123456789abc\r\n",
         kTypeZ + "xyz\r\n0123456789abcZ\r\n0123456789abca\r\n0123456789abcC\r\n" + kTypeZ +
             "\r\n0123456789abc\r\n"},
        {"21", "zai\x8d\xde\x97\xbf\x95\x69-3.mst", "\x8d\xde\x97\xbf\x95\x69" "0123456A\n",
         "\x8d\xde\x97\xbf\x95\x69" "0123456Z\r\n"},
    };
    ExpectConversion(ConvertMaterialType, cases);
}

TEST(Listing, OnlyFilesNamedExactlyLikeMasterFilesAreConverted) {
    TempDir dir;
    MasterTree tree(dir.path());
    const std::string set = tree.set1();
    const std::string record = kTypeA + "\r\n";
    ASSERT_TRUE(MakeDirs(set + "zai001-3.mst"));
    ASSERT_TRUE(WriteFileBytes(set + "zai001-3.mst\\zai002-3.mst", record));
    ASSERT_TRUE(WriteFileBytes(set + "ZAI123-3.MST", record));
    ASSERT_TRUE(WriteFileBytes(set + "zai01-3.mst", record));
    ASSERT_TRUE(WriteFileBytes(set + "zai0001-3.mst", record));
    ASSERT_TRUE(WriteFileBytes(set + "zai123-3.mst.bak", record));
    // A writable work file left by an earlier attempt, longer than what replaces it.
    ASSERT_TRUE(WriteFileBytes(set + "temp.mst", kTypeA + "\r\n" + std::string(5000, 'x')));

    std::vector<CString> names;
    ASSERT_EQ(ListFiles(names, (set + kPattern).c_str()), 1);
    EXPECT_EQ(names[0], "ZAI123-3.MST");

    EXPECT_EQ(ConvertMaterialType(tree.settings().c_str()), 1);
    EXPECT_EQ(ReadFileBytes(set + "ZAI123-3.MST"), kTypeZ + "\r\n");
    for (const char* untouched : {"zai001-3.mst\\zai002-3.mst", "zai01-3.mst", "zai0001-3.mst",
                                  "zai123-3.mst.bak"}) {
        EXPECT_EQ(ReadFileBytes(set + untouched), record) << untouched;
    }
    // The master file keeps its upper-case name and no work file remains.
    EXPECT_EQ(ListFolder(set), (std::vector<std::string>{"ZAI123-3.MST", "zai0001-3.mst",
                                                         "zai001-3.mst", "zai01-3.mst",
                                                         "zai123-3.mst.bak"}));
}

TEST(Listing, AtMost1000FilesInSearchOrder) {
    TempDir dir;
    const std::string set = dir.path();
    const char digits[] = "0123456789abcdefghij";
    for (int i = 0; i < 1001; ++i) {
        std::string name = std::string("zai") + digits[i / 100 % 20] + digits[i / 10 % 10] +
                           digits[i % 10] + "-3.mst";
        ASSERT_TRUE(WriteFileBytes(set + name, kTypeA + "\r\n"));
    }
    std::vector<std::string> order = SearchOrder(set + kPattern);
    ASSERT_EQ(order.size(), 1001u);

    std::vector<CString> names;
    ASSERT_EQ(ListFiles(names, (set + kPattern).c_str()), 1000);
    for (size_t i = 0; i < names.size(); ++i) ASSERT_EQ(names[i], order[i].c_str()) << i;

    EXPECT_EQ(ConvertTypeFolder(set.c_str()), 1);
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(ReadFileBytes(set + order[i]), kTypeZ + "\r\n");
    EXPECT_EQ(ReadFileBytes(set + order[1000]), kTypeA + "\r\n");
}

// A master file that cannot be opened for writing ends the conversion with 0: files before it
// stay converted, it and the files after it and the second folder stay as they were.
TEST(Failures, MasterFileThatCannotBeOpenedStopsTheConversion) {
    enum Blocker { kReadOnly, kHeldOpen };
    for (Blocker blocker : {kReadOnly, kHeldOpen}) {
        SCOPED_TRACE(blocker == kReadOnly ? "read-only" : "held open");
        TempDir dir;
        MasterTree tree(dir.path());
        for (const char* name : {"zai001-3.mst", "zai002-3.mst", "zai003-3.mst"}) {
            ASSERT_TRUE(WriteFileBytes(tree.set1() + name, kTypeA + "\r\n"));
        }
        ASSERT_TRUE(WriteFileBytes(tree.set21() + "zai001-3.mst", kTypeA + "\r\n"));
        std::vector<std::string> order = SearchOrder(tree.set1() + "zai*");
        ASSERT_EQ(order.size(), 3u);
        const std::string blocked = tree.set1() + order[1];

        HANDLE holder = INVALID_HANDLE_VALUE;
        if (blocker == kReadOnly) {
            ASSERT_TRUE(SetFileAttributesA(blocked.c_str(), FILE_ATTRIBUTE_READONLY));
        } else {
            holder = CreateFileA(blocked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        }
        EXPECT_EQ(ConvertMaterialType(tree.settings().c_str()), 0);
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);

        EXPECT_EQ(ReadFileBytes(tree.set1() + order[0]), kTypeZ + "\r\n");
        EXPECT_EQ(ReadFileBytes(blocked), kTypeA + "\r\n");
        EXPECT_EQ(ReadFileBytes(tree.set1() + order[2]), kTypeA + "\r\n");
        EXPECT_EQ(ReadFileBytes(tree.set21() + "zai001-3.mst"), kTypeA + "\r\n");
        EXPECT_FALSE(FileExists(tree.set1() + "temp.mst"));
    }
}

// A work file that cannot be made fails the conversion before the master file is touched;
// what stands in the work file's place is not removed.
TEST(Failures, WorkFileThatCannotBeMadeLeavesTheMasterFileAsItWas) {
    for (bool readOnlyFile : {true, false}) {
        SCOPED_TRACE(readOnlyFile ? "read-only temp.mst" : "folder named temp.mst");
        TempDir dir;
        MasterTree tree(dir.path());
        const std::string master = Record(kSizeKind, 186) + "\r\n" + kTypeA + "\n";
        ASSERT_TRUE(WriteFileBytes(tree.set1() + "zai001-3.mst", master));
        ASSERT_TRUE(WriteFileBytes(tree.set21() + "zai001-3.mst", master));
        const std::string work = tree.set1() + "temp.mst";
        if (readOnlyFile) {
            ASSERT_TRUE(WriteFileBytes(work, "left behind"));
            ASSERT_TRUE(SetFileAttributesA(work.c_str(), FILE_ATTRIBUTE_READONLY));
        } else {
            ASSERT_TRUE(MakeDirs(work));
        }

        EXPECT_EQ(ConvertMaterialSize(tree.settings().c_str()), 0);
        EXPECT_EQ(ConvertMaterialType(tree.settings().c_str()), 0);
        EXPECT_EQ(ReadFileBytes(tree.set1() + "zai001-3.mst"), master);
        EXPECT_EQ(ReadFileBytes(tree.set21() + "zai001-3.mst"), master);
        if (readOnlyFile) {
            EXPECT_EQ(ReadFileBytes(work), "left behind");
        }
        EXPECT_TRUE(FileExists(work));
    }
}

// The caller's replace puts each converted master file in place; when it fails (it kept the old
// file and could not rename, say), the conversion ends there with 0 and no work file stays.
TEST(Failures, ConversionEndsWhereTheCallersReplaceFails) {
    struct Case {
        const char* what;
        bool renameSecond;  // the caller's replace renames the second file, then reports failure
    } cases[] = {{"replace refused", false}, {"replace failed after its rename", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        MasterTree tree(dir.path());
        ASSERT_TRUE(WriteFileBytes(tree.set1() + "zai001-3.mst", kTypeA + "\r\n"));
        ASSERT_TRUE(WriteFileBytes(tree.set1() + "zai002-3.mst", kTypeA + "\r\n"));
        ASSERT_TRUE(WriteFileBytes(tree.set21() + "zai003-3.mst", kTypeA + "\r\n"));
        std::vector<std::string> seen;
        const ReplaceMaster failSecond = [&](const CString& work, const CString& master) {
            seen.push_back(master.str());
            // The work file is whole and the old content still in place when the caller is asked.
            EXPECT_EQ(ReadFileBytes(work.str()), kTypeZ + "\r\n");
            EXPECT_EQ(ReadFileBytes(master.str()), kTypeA + "\r\n");
            if (seen.size() == 2 && !c.renameSecond) return false;
            const bool moved = MoveFileExA(work, master, MOVEFILE_REPLACE_EXISTING) != FALSE;
            return moved && seen.size() != 2;
        };
        EXPECT_EQ(ConvertMaterialType(tree.settings().c_str(), failSecond), 0);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(ReadFileBytes(seen[0]), kTypeZ + "\r\n");
        EXPECT_EQ(ReadFileBytes(seen[1]), (c.renameSecond ? kTypeZ : kTypeA) + "\r\n");
        EXPECT_EQ(ReadFileBytes(tree.set21() + "zai003-3.mst"), kTypeA + "\r\n");
        EXPECT_FALSE(FileExists(tree.set1() + "temp.mst"));
    }
}

// Restores the process's current directory.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::string& folder) {
        GetCurrentDirectoryA(MAX_PATH, m_saved);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentDirectory() { SetCurrentDirectoryA(m_saved); }

private:
    char m_saved[MAX_PATH] = {};
};

// Without a master folder the set folders "1\" and "21\" would be whatever lies in the current
// directory: both conversions refuse, and nothing there is converted.
TEST(Settings, WithoutAMasterFolderNothingIsConvertedAndBothFail) {
    struct Case {
        const char* what;
        std::vector<std::string> settingsLines;  // none: no settings file
    } cases[] = {
        {"no settings file", {}},
        {"no key MASTER", {"[DIR]", "WAV=C:\\wav\\"}},
        {"empty MASTER", {"[DIR]", "MASTER="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string settings = dir / "product\\vemora1.ini";
        ASSERT_TRUE(MakeDirs(dir / "product"));
        if (!c.settingsLines.empty()) {
            ASSERT_TRUE(WriteLines(settings, c.settingsLines));
        }
        ASSERT_TRUE(WriteFileBytes(dir / "1\\zai001-3.mst", kTypeA + "\r\n"));
        ASSERT_TRUE(WriteFileBytes(dir / "21\\zai001-3.mst", kTypeA + "\r\n"));
        CurrentDirectory current(dir.path());
        EXPECT_EQ(ConvertMaterialType(settings.c_str()), 0);
        EXPECT_EQ(ConvertMaterialSize(settings.c_str()), 0);
        EXPECT_EQ(ReadFileBytes(dir / "1\\zai001-3.mst"), kTypeA + "\r\n");
        EXPECT_EQ(ReadFileBytes(dir / "21\\zai001-3.mst"), kTypeA + "\r\n");
    }
}

// Only a folder that is not there holds no master files; a folder the search cannot read (here
// a name the file system refuses) fails the conversion rather than passing as empty.
TEST(Settings, MasterFolderTheSearchRefusesIsAFailure) {
    TempDir dir;
    MasterTree tree(dir.path(), dir / "mst<1\\");
    EXPECT_EQ(ConvertMaterialType(tree.settings().c_str()), 0);
    EXPECT_EQ(ConvertSizeFolder((dir / "a|b\\").c_str()), 0);
    std::vector<CString> names = {"stale"};
    EXPECT_EQ(ListFiles(names, (dir / "a*b\\zai*").c_str()), kListingFailed);
    EXPECT_EQ(ListFiles(names, (dir / "none\\zai*").c_str()), 0);
    EXPECT_TRUE(names.empty());
}

TEST(Settings, MissingSetFoldersAreNotFailures) {
    TempDir dir;
    MasterTree tree(dir.path());
    RemoveTree(tree.set1().substr(0, tree.set1().size() - 1));
    ASSERT_TRUE(WriteFileBytes(tree.set21() + "zai001-3.mst", kTypeA + "\r\n"));
    EXPECT_EQ(ConvertMaterialType(tree.settings().c_str()), 1);
    EXPECT_EQ(ReadFileBytes(tree.set21() + "zai001-3.mst"), kTypeZ + "\r\n");

    RemoveTree(tree.master().substr(0, tree.master().size() - 1));
    EXPECT_EQ(ConvertMaterialType(tree.settings().c_str()), 1);
    EXPECT_EQ(ConvertSizeFolder((dir / "none\\").c_str()), 1);
}

// A master folder of any length is used whole, never cut into the path of some other folder
// (here the folder its first 63 bytes name).
TEST(Settings, LongMasterFolderIsUsedWhole) {
    TempDir dir;
    const std::string master = dir / (std::string(100, 'm') + "\\");
    ASSERT_GT(master.size(), 63u);
    MasterTree tree(dir.path(), master);
    const std::string cut = master.substr(0, 63);
    ASSERT_TRUE(WriteFileBytes(cut + "1\\zai001-3.mst", kTypeA + "\r\n"));
    ASSERT_TRUE(WriteFileBytes(tree.set1() + "zai001-3.mst", kTypeA + "\r\n"));
    ASSERT_TRUE(WriteFileBytes(tree.set21() + "zai001-3.mst", kTypeA + "\r\n"));

    EXPECT_EQ(ConvertMaterialType(tree.settings().c_str()), 1);
    EXPECT_EQ(ReadFileBytes(tree.set1() + "zai001-3.mst"), kTypeZ + "\r\n");
    EXPECT_EQ(ReadFileBytes(tree.set21() + "zai001-3.mst"), kTypeZ + "\r\n");
    EXPECT_EQ(ReadFileBytes(cut + "1\\zai001-3.mst"), kTypeA + "\r\n");
}

TEST(Settings, MasterFolderTooLongForAnyPathIsRefused) {
    for (size_t length : {230, 300, 5000}) {
        SCOPED_TRACE(length);
        TempDir dir;
        std::string master = dir / std::string(length, 'm') + "\\";
        MasterTree tree(dir.path(), master);
        EXPECT_EQ(ConvertMaterialSize(tree.settings().c_str()), 0);
        EXPECT_EQ(ConvertTypeFolder((master + "1\\").c_str()), 0);
    }
}

}  // namespace
