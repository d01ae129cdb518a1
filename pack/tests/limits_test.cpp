// The floppy's real limits: a picture named on several lines takes its room once, the root
// folder's directory entries (long names take several), the output folder, and the help's
// pointer into the README.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "pack/fat_directory.h"
#include "pack/set_build.h"
#include "pack/set_check.h"
#include "pack/tests/pack_fixture.h"
#include "pack/tool_runner.h"

namespace fs = std::filesystem;

namespace {

using pack_testing::LayoutOf;
using pack_testing::ReadFile;
using pack_testing::TempRoot;
using pack_testing::WriteFile;

std::string All(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) all += m + "\n";
    return all;
}

std::vector<pack::Finding> Errors(const std::vector<std::string>& disks, uint64_t capacity) {
    pack::DiskSet set;
    std::string error;
    EXPECT_TRUE(set.Read(disks, error)) << error;
    pack::CheckOptions options;
    options.capacity = capacity;
    options.programLater = true;
    std::vector<pack::Finding> errors;
    for (const pack::Finding& f : pack::CheckUpdateSet(set, options))
        if (f.severity == pack::Severity::Error) errors.push_back(f);
    return errors;
}

std::string Describe(const std::vector<pack::Finding>& findings) {
    std::string s;
    for (const pack::Finding& f : findings) s += f.where + ": " + f.text + "\n";
    return s;
}

TEST(PackLimits, APictureOnSeveralLinesTakesItsRoomOnce) {
    TempRoot root;
    WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());  // one cluster
    WriteFile(root.Path("src/X.BIN"), pack_testing::Noise(8 * 512, 4));
    WriteFile(root.Path("src/layout.txt"), LayoutOf("file X.BIN\n"));
    // info.txt and MENDOR.SET (each under 512 bytes), p.bmp and X.BIN fill the disk to the last
    // cluster.
    pack::BuildOptions options;
    options.capacity = 11 * 512;
    pack::BuildResult result;
    std::vector<std::string> errors;
    ASSERT_TRUE(pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path("out"), options, result,
                                     errors))
        << All(errors);
    ASSERT_EQ(result.diskFolders.size(), 1u);
    EXPECT_LT(fs::file_size(root.Path("out/disk1/info.txt")), 512u);
    EXPECT_LT(fs::file_size(root.Path("out/disk1/MENDOR.SET")), 512u);
    auto findings = Errors(result.diskFolders, options.capacity);
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

TEST(PackLimits, DirectoryEntriesOfANameAsFatWritesThem) {
    struct Case {
        const char* name;  // code page 932
        int entries;
    } cases[] = {
        {"INFO.TXT", 1},      {"info.txt", 1},  {"PROG.lzh", 1},     {"abd.TXT", 1},
        {"ABE", 1},           {"{A}.T", 1},     {"X~1.TXT", 1},      {"123.txt", 1},
        {"Mendor.exe", 2},    {"ABG.TxT", 2},   {"a+b.txt", 2},      {"ab cd.txt", 2},
        {"a.b.c", 2},         {"ABCDEFGHI.TXT", 2}, {"ABCD.TXTX", 2}, {".A", 2},
        {"データ.lzh", 2},    {"表.lzh", 2},    // long names: 13 characters an entry
        {"ABCDEFGHIJKLM", 2}, {"ABCDEFGHIJKLMN", 3},
        {"ソフトウェアデータファイル名.lzh", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(pack::DirectoryEntries(c.name), c.entries) << c.name;
}

// The count above against the entries mtools writes into a real image.
TEST(PackLimits, DirectoryEntriesMatchAnImageMadeByMtools) {
    if (!pack::MtoolsInstalled()) GTEST_SKIP() << "mtools (mformat, mcopy) not installed";
    const char* names[] = {"INFO.TXT", "info.txt", "PROG.lzh", "abd.TXT",  "Mendor.exe",
                           "ABG.TxT",  "a+b.txt",  "a.b.c",    "データ.lzh", "ABCDEFGHIJKLMN",
                           "ソフトウェアデータファイル名.lzh"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TempRoot root;
        WriteFile(root.Path("disk/" + pack_testing::Local(name)), "x");
        std::string error;
        ASSERT_TRUE(pack::MakeImage(root.Path("disk"), root.Path("d.img"), error)) << error;
        // The root folder of a 1.44 MB image starts at sector 19; entry 0 is the volume label.
        const std::string image = ReadFile(root.Path("d.img"));
        int used = 0;
        for (size_t at = 19 * 512 + 32; at < 33 * 512 && image[at] != 0; at += 32) ++used;
        EXPECT_EQ(used, pack::DirectoryEntries(name));
    }
}

// Files named "a-file-with-a-long-name-NN.txt": four entries each.
std::string LongNamedFiles(const TempRoot& root, int count) {
    std::string entries;
    for (int i = 0; i < count; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "a-file-with-a-long-name-%02d.txt", i);
        WriteFile(root.Path(std::string("src/") + name), name);
        entries += std::string("file ") + name + "\n";
    }
    return entries;
}

TEST(PackLimits, LongNamesFillTheRootFolderBeforeTheDisk) {
    for (bool images : {false, true}) {
        SCOPED_TRACE(images ? "images" : "folders");
        if (images && !pack::MtoolsInstalled()) GTEST_SKIP() << "mtools not installed";
        TempRoot root;
        WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());
        // 60 x 4 entries, with the label, info.txt and p.bmp: more than the root's 224.
        WriteFile(root.Path("src/layout.txt"), LayoutOf(LongNamedFiles(root, 60)));
        pack::BuildOptions options;
        options.images = images;
        pack::BuildResult result;
        std::vector<std::string> errors;
        ASSERT_TRUE(pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path("out"), options,
                                         result, errors))
            << All(errors);
        ASSERT_EQ(result.diskFolders.size(), 2u);
        // 221 entries are left on each disk: 55 files.
        const std::string info = ReadFile(root.Path("out/disk1/info.txt"));
        EXPECT_NE(info.find("1,2,a-file-with-a-long-name-54.txt\r\n2,2,a-file-with-a-long-name-55"),
                  std::string::npos)
            << info;
        auto findings = Errors(images ? result.images : result.diskFolders, pack::kFloppyCapacity);
        EXPECT_TRUE(findings.empty()) << Describe(findings);
    }
}

// An image that cannot take the files says which limit it hit, in mcopy's words.
TEST(PackLimits, AnImageThatCannotBeMadeSaysWhichLimit) {
    if (!pack::MtoolsInstalled()) GTEST_SKIP() << "mtools (mformat, mcopy) not installed";
    struct Case {
        const char* what;
        int files;
        size_t size;
        const char* reason;
    } cases[] = {
        {"more files than the root folder holds", 224, 1, "No directory slots"},
        {"more bytes than the disk holds", 2, 800000, "Disk full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        for (int i = 0; i < c.files; ++i)
            WriteFile(root.Path("disk/F" + std::to_string(i) + ".BIN"),
                      pack_testing::Noise(c.size, static_cast<uint32_t>(i)));
        std::string error;
        EXPECT_FALSE(pack::MakeImage(root.Path("disk"), root.Path("d.img"), error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(root.Path("d.img")));
    }
}

TEST(PackLimits, CheckCountsTheRootFolderEntries) {
    struct Case {
        int files;
        bool refused;
    } cases[] = {{54, false}, {55, true}};  // 8 + 54 x 4 = 224
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        TempRoot root;
        pack_testing::GoodSet().Write(root);
        // disk2 holds info.txt, four pictures, DATA.lzh and MASTER21.DAT: 8 entries with the
        // label (MASTER21.DAT and the pictures' lower-case names need no long name).
        for (int i = 0; i < c.files; ++i)
            WriteFile(root.Path("disk2/a-file-with-a-long-name-" + std::to_string(100 + i)), "x");
        auto findings = Errors({root.Path("disk1"), root.Path("disk2")}, pack::kFloppyCapacity);
        bool found = false;
        for (const pack::Finding& f : findings)
            found = found || (f.where == "disk2" && f.text.find("ディレクトリエントリ") != std::string::npos);
        EXPECT_EQ(found, c.refused) << Describe(findings);
    }
}

TEST(PackLimits, TheOutputMustBeANewOrEmptyFolder) {
    struct Case {
        const char* what;
        const char* existing;  // a file at this path below the root
        const char* message;
    } cases[] = {
        {"a regular file", "out", "フォルダではなくファイルです"},
        {"a folder with a file", "out/KEEP.TXT", "空でないフォルダ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());
        WriteFile(root.Path("src/a/A.BIN"), "a");
        WriteFile(root.Path("src/layout.txt"), LayoutOf("archive A a\n"));
        WriteFile(root.Path(c.existing), "mine");
        pack::BuildResult result;
        std::vector<std::string> errors;
        EXPECT_FALSE(pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path("out"), {},
                                          result, errors));
        EXPECT_NE(All(errors).find(c.message), std::string::npos) << All(errors);
        EXPECT_EQ(ReadFile(root.Path(c.existing)), "mine");
    }
}

#if defined(PACK_EXE)
// The help sends the reader to a README section by its name: that section exists.
TEST(PackLimits, TheHelpNamesASectionOfTheReadme) {
    std::string help;
    if (FILE* p = popen(PACK_EXE " 2>&1", "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) help.append(buffer, n);
        pclose(p);
    }
    // The help is UTF-8 on this console, as the README is.
    const std::string open = u8"「", close = u8"」";
    const size_t readme = help.find("README");
    ASSERT_NE(readme, std::string::npos) << help;
    const size_t from = help.find(open, readme), to = help.find(close, readme);
    ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << help;
    const std::string section = help.substr(from + open.size(), to - from - open.size());
    EXPECT_NE(ReadFile(PACK_README).find("\n## " + section + "\n"), std::string::npos) << section;
}
#endif

}  // namespace
