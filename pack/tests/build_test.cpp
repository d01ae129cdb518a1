// mendor-pack build: the bundled sample remade from its layout, disks assigned by capacity,
// and layouts or outputs it refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "lzh/tests/archive_testing.h"
#include "pack/set_build.h"
#include "pack/set_check.h"
#include "pack/tests/pack_fixture.h"
#include "pack/tool_runner.h"

namespace fs = std::filesystem;

namespace {

using pack_testing::LayoutOf;
using pack_testing::Members;
using pack_testing::Noise;
using pack_testing::ReadFile;
using pack_testing::TempRoot;
using pack_testing::WriteFile;

// Checks the folders or images and keeps only errors, so a test can require none while warnings
// are allowed; a failed read fails the test, but the check still runs on whatever was read.
std::vector<pack::Finding> Errors(const std::vector<std::string>& disks, bool programLater) {
    pack::DiskSet set;
    std::string error;
    EXPECT_TRUE(set.Read(disks, error)) << error;
    pack::CheckOptions options;
    options.programLater = programLater;
    std::vector<pack::Finding> errors;
    for (const pack::Finding& f : pack::CheckUpdateSet(set, options))
        if (f.severity == pack::Severity::Error) errors.push_back(f);
    return errors;
}

// The files the sample's layout names, taken out of the bundled sample itself.
void SampleSources(const TempRoot& root) {
    // Rebuilds the build sources from the bundled sample: each archive's members are unpacked
    // under src/ into the folder paired with it, and the pictures, README.TXT, MASTER21.DAT and
    // the layout are copied unchanged.
    const fs::path samples = PACK_SAMPLES;
    const std::pair<const char*, const char*> archives[] = {
        {"disk1/PROG.lzh", "prog"}, {"disk1/START1.lzh", "start1"}, {"disk1/START2.lzh", "start2"},
        {"disk1/HELP.lzh", "help"}, {"disk2/DATA.lzh", "data"},     {"disk2/VOICE.lzh", "voice"}};
    for (const auto& a : archives)
        for (const auto& m : Members((samples / a.first).string()))
            WriteFile(root.Path(std::string("src/") + a.second + "/" + m.header.path), m.data);
    for (const char* p : {"view.bmp", "notice.bmp", "folder.bmp", "confirm.bmp"})
        WriteFile(root.Path(std::string("src/pictures/") + p),
                  ReadFile((samples / "disk1" / p).string()));
    WriteFile(root.Path("src/README.TXT"), ReadFile((samples / "disk1/README.TXT").string()));
    WriteFile(root.Path("src/MASTER21.DAT"), ReadFile((samples / "disk2/MASTER21.DAT").string()));
    WriteFile(root.Path("src/layout.txt"), ReadFile((samples / "source/layout.txt").string()));
}

TEST(PackBuild, RemakesTheBundledSampleFromItsLayout) {
    TempRoot root;
    SampleSources(root);
    pack::BuildResult result;
    std::vector<std::string> errors;
    ASSERT_TRUE(
        pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path("out"), {}, result, errors))
        << (errors.empty() ? "" : errors[0]);
    // The sample's sources fill exactly two disks.
    ASSERT_EQ(result.diskFolders.size(), 2u);
    const fs::path samples = PACK_SAMPLES;
    for (const char* disk : {"disk1", "disk2"}) {
        SCOPED_TRACE(disk);
        std::vector<std::string> made, bundled;
        // The manifest carries a set id new for every build: it is the same on no two builds.
        EXPECT_TRUE(fs::exists(root.Path(std::string("out/") + disk + "/MENDOR.SET")));
        for (const auto& e : fs::directory_iterator(root.Path(std::string("out/") + disk)))
            if (e.path().filename() != "MENDOR.SET") made.push_back(e.path().filename().string());
        for (const auto& e : fs::directory_iterator(samples / disk))
            if (e.path().filename() != "MENDOR.SET")
                bundled.push_back(e.path().filename().string());
        std::sort(made.begin(), made.end());
        std::sort(bundled.begin(), bundled.end());
        ASSERT_EQ(made, bundled);
        for (const std::string& name : made) {
            const std::string ours = root.Path(std::string("out/") + disk + "/" + name);
            const std::string theirs = (samples / disk / name).string();
            // Archives are compared by member paths in order and member contents, not as whole
            // files; a member whose path is wave.lzh has only its path compared.
            if (name.size() > 4 && name.substr(name.size() - 4) == ".lzh") {
                auto a = Members(ours), b = Members(theirs);
                ASSERT_EQ(a.size(), b.size()) << name;
                for (size_t i = 0; i < a.size(); ++i) {
                    EXPECT_EQ(a[i].header.path, b[i].header.path) << name;
                    EXPECT_TRUE(a[i].data == b[i].data || a[i].header.path == "wave.lzh") << name;
                }
            } else {
                // Every other file must be byte-identical to the sample's.
                EXPECT_TRUE(ReadFile(ours) == ReadFile(theirs)) << name;
            }
        }
    }
    // programLater makes a missing Mendor.exe a warning, which Errors drops.
    EXPECT_TRUE(Errors(result.diskFolders, true).empty());
}

TEST(PackBuild, EntriesGoOntoDisksByCapacityInTheirOrder) {
    TempRoot root;
    WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());
    // Noise does not compress, so each file takes about 600000 bytes: A, START1 and B use about
    // 1200000 of the 1457664 a floppy holds, C would pass that and starts disk 2, and M follows C
    // there because entries keep their order rather than filling the room left on disk 1.
    WriteFile(root.Path("src/a/A.BIN"), Noise(600000, 1));
    WriteFile(root.Path("src/b/B.BIN"), Noise(600000, 2));
    WriteFile(root.Path("src/c/C.BIN"), Noise(600000, 3));
    WriteFile(root.Path("src/s/S.DAT"), "start");
    WriteFile(root.Path("src/M.DAT"), "m");
    // start 1 s makes START1.lzh from folder s, listed in info.txt as START; the last field of the
    // C and M.DAT lines is the subfolder.
    WriteFile(
        root.Path("src/layout.txt"),
        LayoutOf("archive A a\nstart 1 s\narchive B b\narchive C c DATA\nfile M.DAT MASTER\\21\n"));
    pack::BuildResult result;
    std::vector<std::string> errors;
    ASSERT_TRUE(
        pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path("out"), {}, result, errors))
        << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(result.diskFolders.size(), 2u);
    std::string info = ReadFile(root.Path("out/disk2/info.txt"));
    // Every disk carries the same info.txt.
    EXPECT_EQ(info, ReadFile(root.Path("out/disk1/info.txt")));
    // Subfolders get their trailing backslash; A, START1 and B fill disk 1, C and M go on disk 2.
    EXPECT_NE(
        info.find("\r\n1,1,A\r\n1,1,START\r\n1,1,B\r\n2,1,C,DATA\\\r\n2,2,M.DAT,MASTER\\21\\\r\n"),
        std::string::npos)
        << info;
    EXPECT_TRUE(fs::exists(root.Path("out/disk1/START1.lzh")));
    // No working folder named .archives is left in the output.
    EXPECT_FALSE(fs::exists(root.Path("out/.archives")));
    // Stored, as compressing noise does not help.
    auto members = Members(root.Path("out/disk2/C.lzh"));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(std::string(members[0].header.method, 5), "-lh0-");
    EXPECT_TRUE(members[0].data == Noise(600000, 3));
    EXPECT_TRUE(Errors(result.diskFolders, true).empty());
}

// Archive entries A1, A2, ... of the folder a.
std::string ManyArchives(int count) {
    std::string entries;
    // Every entry reads from folder a; with 101 of them the build must refuse with 「101 件」.
    for (int i = 1; i <= count; ++i) entries += "archive A" + std::to_string(i) + " a\n";
    return entries;
}

TEST(PackBuild, RefusesWhatCannotBeBuiltAndLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::string layout;
        const char* message;
    } cases[] = {
        {"a file larger than a disk", LayoutOf("archive BIG big\n"), "1 枚のディスク"},
        {"an unknown key", LayoutOf("archive A a\ncolour = red\n"), "「colour」"},
        {"a missing source", LayoutOf("archive A nothing\n"), "nothing"},
        {"a folder inside an archive's folder", LayoutOf("archive D deep\n"),
         "フォルダは入れられません"},
        {"a wrong edition", LayoutOf("start x a\n"), "エディション「x」"},
        {"no entries", LayoutOf(""), "項目"},
        {"an edition of three digits", LayoutOf("start 007 a\n"), "エディション「007」"},
        {"two files of one name on a disk", LayoutOf("file a/A.BIN\nfile a/A.BIN DOC\n"),
         "A.BIN が二つ"},
        {"two archives of one name", LayoutOf("archive A a\narchive a a\n"), "A.lzh が二度"},
        // Names Windows or a FAT disk cannot hold, refused before anything is written.
        {"a device name as an archive", LayoutOf("archive CON a\n"), "「CON.lzh」"},
        {"a device name with an extension", LayoutOf("file NUL.TXT\n"), "「NUL.TXT」"},
        {"a star in an archive name", LayoutOf("archive A*B a\n"), "「A*B.lzh」"},
        {"a question mark in a file name", LayoutOf("file q?x.txt\n"), "「q?x.txt」"},
        {"a less-than sign in a file name", LayoutOf("file sub/a<b.txt\n"), "「a<b.txt」"},
        {"a device name as a subfolder", LayoutOf("archive A a AUX\\\n"), "「AUX」"},
        {"a picture named with a device name",
         LayoutOf("archive A a\n") + "view_picture = prn.bmp\n", "「prn.bmp」"},
        {"more entries than Mendor accepts", LayoutOf(ManyArchives(101)), "101 件"},
        // Entries that would write outside the product folder or over Mendor's own files.
        {"a subfolder that climbs out", LayoutOf("archive A a ..\\OUTSIDE\\\n"),
         "「..\\OUTSIDE\\」はインストール先フォルダの外"},
        {"a subfolder on a drive", LayoutOf("file a/A.BIN C:\\\n"), "フォルダの外"},
        {"a file onto the log", LayoutOf("file a/MENDOR.LOG\n"), "Mendor 自身のファイル"},
        {"an archive into the journal", LayoutOf("archive A a mendor-journal\n"),
         "「mendor-journal\\」は Mendor 自身のファイル"},
    };
    // Each case gets a fresh root with the same sources; the build must fail, some error must
    // contain the case's text, and out must not exist at all, so the refusal comes before anything
    // is written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempRoot root;
        WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());
        WriteFile(root.Path("src/a/A.BIN"), "a");
        // Feeds the case of a file written onto the log.
        WriteFile(root.Path("src/a/MENDOR.LOG"), "l");
        // 1500000 bytes of noise stay above a floppy's 1457664 even when stored, so BIG fits no
        // disk.
        WriteFile(root.Path("src/big/BIG.BIN"), Noise(1500000, 9));
        // A folder below deep is what the archive D case must refuse.
        WriteFile(root.Path("src/deep/sub/X.BIN"), "x");
        WriteFile(root.Path("src/layout.txt"), c.layout);
        pack::BuildResult result;
        std::vector<std::string> errors;
        EXPECT_FALSE(pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path("out"), {}, result,
                                          errors));
        std::string all;
        for (const std::string& e : errors) all += e + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        EXPECT_FALSE(fs::exists(root.Path("out")));
    }
}

// A build into a folder that already has content fails without touching it: the user's file stays
// and no disk folder appears.
TEST(PackBuild, ANonEmptyOutputFolderIsLeftAlone) {
    TempRoot root;
    WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());
    WriteFile(root.Path("src/a/A.BIN"), "a");
    WriteFile(root.Path("src/layout.txt"), LayoutOf("archive A a\n"));
    WriteFile(root.Path("out/KEEP.TXT"), "mine");
    pack::BuildResult result;
    std::vector<std::string> errors;
    EXPECT_FALSE(
        pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path("out"), {}, result, errors));
    EXPECT_EQ(ReadFile(root.Path("out/KEEP.TXT")), "mine");
    EXPECT_FALSE(fs::exists(root.Path("out/disk1")));
}

TEST(PackBuild, FloppyImagesPassTheCheck) {
    // The images are made with mformat and mcopy, so the test is skipped where they are absent.
    if (!pack::MtoolsInstalled()) GTEST_SKIP() << "mtools (mformat, mcopy) not installed";
    TempRoot root;
    SampleSources(root);
    pack::BuildOptions options;
    options.images = true;
    pack::BuildResult result;
    std::vector<std::string> errors;
    ASSERT_TRUE(pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path("out"), options, result,
                                     errors))
        << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(result.images.size(), 2u);
    // 1474560 bytes is 2880 sectors of 512, a full 1.44 MB floppy image.
    EXPECT_EQ(fs::file_size(result.images[0]), 1474560u);
    // The check reads the images themselves, not the folders they were made from.
    EXPECT_TRUE(Errors(result.images, true).empty());
}

}  // namespace
