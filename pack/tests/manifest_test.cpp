// MENDOR.SET written by build onto every disk, and check's findings on sets changed after the
// build: one file each changed, removed or added, a disk of another build, a manifest changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "digest/sha256.h"
#include "manifest/set_manifest.h"
#include "pack/set_build.h"
#include "pack/set_check.h"
#include "pack/tests/pack_fixture.h"

namespace fs = std::filesystem;

namespace {

using pack::Finding;
using pack::Severity;
using pack_testing::LayoutOf;
using pack_testing::ReadFile;
using pack_testing::TempRoot;
using pack_testing::WriteFile;

// A two-disk set built from one layout into OUT; its sources stay in src.
void BuildSet(const TempRoot& root, const std::string& out, const std::string& data = "data") {
    // Every picture line of LayoutOf names p.bmp, so this one file serves all four; PROG.EXE of
    // 5000 bytes keeps the program archive from being trivially small.
    WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());
    WriteFile(root.Path("src/prog/PROG.EXE"), std::string(5000, 'p'));
    WriteFile(root.Path("src/data/DATA.DAT"), data);
    WriteFile(root.Path("src/M.DAT"), "m");
    // newdisk starts disk 2, so PROG goes onto disk 1 and DATA with M.DAT onto disk 2; sequence =
    // 7 is what the first test reads back and what a change below rewrites as "sequence 8".
    WriteFile(root.Path("src/layout.txt"),
              LayoutOf("sequence = 7\narchive PROG prog\nnewdisk\narchive DATA data\nfile M.DAT\n"));
    pack::BuildResult result;
    std::vector<std::string> errors;
    // ASSERT_* in a void helper returns only from BuildSet, so a caller goes on after a failed
    // build and its own checks then fail on the missing files; only the first error is shown.
    ASSERT_TRUE(pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path(out), {}, result, errors))
        << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(result.diskFolders.size(), 2u);
}

// A manifest that does not parse is recorded as a test failure, but the set is still returned, so
// the caller's comparisons run on whatever ReadManifest left in it.
manifest::SetManifest ReadSet(const std::string& path) {
    const std::string text = ReadFile(path);
    manifest::SetManifest set;
    EXPECT_TRUE(manifest::ReadManifest(text.data(), text.size(), set).Ok()) << path;
    return set;
}

// Only disk1 and disk2 of OUT are read, in that order. programLater is set for every check here;
// with it the untouched set gives the single Mendor.exe finding the first test expects.
std::vector<Finding> Check(const TempRoot& root, const std::string& out) {
    pack::DiskSet set;
    std::string error;
    EXPECT_TRUE(set.Read({root.Path(out + "/disk1"), root.Path(out + "/disk2")}, error)) << error;
    pack::CheckOptions options;
    options.programLater = true;
    return pack::CheckUpdateSet(set, options);
}

// Any severity other than Error is printed with the W mark.
std::string Describe(const std::vector<Finding>& findings) {
    std::string s;
    for (const Finding& f : findings)
        s += std::string(f.severity == Severity::Error ? "E " : "W ") + f.where + ": " + f.text + "\n";
    return s;
}

TEST(PackManifest, BuildWritesOneManifestOntoEveryDisk) {
    TempRoot root;
    BuildSet(root, "out");
    const std::string text = ReadFile(root.Path("out/disk1/MENDOR.SET"));
    EXPECT_EQ(text, ReadFile(root.Path("out/disk2/MENDOR.SET")));
    const manifest::SetManifest set = ReadSet(root.Path("out/disk1/MENDOR.SET"));
    EXPECT_EQ(set.title, "製品 アップデート");
    EXPECT_EQ(set.diskCount, 2);
    EXPECT_TRUE(set.hasSequence);
    EXPECT_EQ(set.sequence, 7u);
    // Every file of every disk but the manifest itself, with its size and hash.
    size_t files = 0;
    for (const char* disk : {"disk1", "disk2"}) {
        // disk[4] is the digit after "disk", so number is 1 or 2, the disk number the manifest
        // keys its records by.
        const int number = disk[4] - '0';
        for (const auto& e : fs::directory_iterator(root.Path(std::string("out/") + disk))) {
            const std::string name = e.path().filename().string();
            // The count check below compares against set.files, so the manifest must be left out
            // of the tally: set.files does not list MENDOR.SET itself.
            if (name == "MENDOR.SET") continue;
            ++files;
            // Find returns null when no record has this disk number and name.
            const manifest::FileRecord* record = set.Find(number, name);
            ASSERT_NE(record, nullptr) << disk << " " << name;
            EXPECT_EQ(record->size, fs::file_size(e.path())) << name;
            const std::string bytes = ReadFile(e.path().string());
            EXPECT_EQ(record->sha256, Sha256Hex(bytes.data(), bytes.size())) << name;
        }
    }
    // Every file on disk was found above, so equal counts also mean the manifest holds no record
    // for a file that is not on a disk.
    EXPECT_EQ(set.files.size(), files);
    // M.DAT lies on disk 2 only, so a lookup under disk 1 must miss: records are kept per disk,
    // not per name.
    EXPECT_NE(set.Find(2, "M.DAT"), nullptr);
    EXPECT_EQ(set.Find(1, "M.DAT"), nullptr);
    // Only what every set built without a program hears: Mendor.exe is to be copied still.
    const std::vector<Finding> findings = Check(root, "out");
    ASSERT_EQ(findings.size(), 1u) << Describe(findings);
    EXPECT_NE(findings[0].text.find("Mendor.exe"), std::string::npos) << Describe(findings);

    // Another build of the same layout has another set id.
    BuildSet(root, "again");
    // Both builds use the same layout and sources, so the differing set id cannot come from the
    // files' contents.
    EXPECT_NE(ReadSet(root.Path("again/disk1/MENDOR.SET")).setId, set.setId);
}

// One edit of a freshly built set and the finding it must raise: a finding matches when its
// severity equals this one and its place and text contain these parts.
struct Change {
    const char* name;
    std::function<void(const TempRoot&)> edit;  // on the set in "out" (another build in "other")
    Severity severity;
    const char* where;  // part of the finding's place
    const char* text;   // part of its text
};

// XOR with 1 changes one bit but keeps the file's size, so only the comparison of contents can
// notice it.
void FlipByte(const std::string& path, size_t at) {
    std::string bytes = ReadFile(path);
    bytes[at] = static_cast<char>(bytes[at] ^ 1);
    WriteFile(path, bytes);
}

TEST(PackManifest, CheckFindsEachChangeAfterTheBuild) {
    const Change changes[] = {
        {"a byte of an archive", [](const TempRoot& r) { FlipByte(r.Path("out/disk2/DATA.lzh"), 30); },
         Severity::Error, "disk2 DATA.lzh", "内容が MENDOR.SET と違います"},
        {"a byte of info.txt", [](const TempRoot& r) { FlipByte(r.Path("out/disk1/info.txt"), 3); },
         Severity::Error, "disk1 info.txt", "内容が MENDOR.SET と違います"},
        {"a file made longer",
         [](const TempRoot& r) { WriteFile(r.Path("out/disk2/M.DAT"), "mm"); }, Severity::Error,
         "disk2 M.DAT", "大きさが MENDOR.SET と違います"},
        {"a file removed", [](const TempRoot& r) { fs::remove(r.Path("out/disk2/M.DAT")); },
         Severity::Error, "disk2 M.DAT", "ディスクにありません"},
        {"a file added", [](const TempRoot& r) { WriteFile(r.Path("out/disk2/EXTRA.TXT"), "x"); },
         Severity::Warning, "disk2 EXTRA.TXT", "MENDOR.SET にないファイル"},
        {"disk 2 of another build",
         [](const TempRoot& r) {
             // With other data the second build's DATA archive differs too, and its disk 2 carries
             // that build's own manifest and set id.
             BuildSet(r, "other", "other data");
             fs::remove_all(r.Path("out/disk2"));
             fs::copy(r.Path("other/disk2"), r.Path("out/disk2"));
         },
         Severity::Error, "disk2 MENDOR.SET", "別のセットのディスクです"},
        {"no manifest on disk 2",
         [](const TempRoot& r) { fs::remove(r.Path("out/disk2/MENDOR.SET")); }, Severity::Error,
         "disk2", "MENDOR.SET がありません"},
        {"a manifest changed on disk 2",
         [](const TempRoot& r) {
             std::string text = ReadFile(r.Path("out/disk2/MENDOR.SET"));
             // Only disk 2 changes, so its manifest no longer equals disk 1's; the replacement is
             // exactly ten characters, keeping the length.
             text.replace(text.find("sequence 7"), 10, "sequence 8");
             WriteFile(r.Path("out/disk2/MENDOR.SET"), text);
         },
         Severity::Error, "disk2 MENDOR.SET", "1 枚目の MENDOR.SET と内容が違います"},
        {"a manifest of an unknown version",
         [](const TempRoot& r) {
             // Both disks get the same byte, so the two manifests still agree and the version
             // check on disk 1 is what must report it.
             for (const char* disk : {"out/disk1/MENDOR.SET", "out/disk2/MENDOR.SET"}) {
                 std::string text = ReadFile(r.Path(disk));
                 text[11] = '2';
                 WriteFile(r.Path(disk), text);
             }
         },
         Severity::Error, "disk1 MENDOR.SET", "知らない版"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TempRoot root;
        // Each change gets its own root and build, so no edit carries over into the next case.
        BuildSet(root, "out");
        change.edit(root);
        const std::vector<Finding> findings = Check(root, "out");
        bool found = false;
        for (const Finding& f : findings)
            found = found || (f.severity == change.severity &&
                              f.where.find(change.where) != std::string::npos &&
                              f.text.find(change.text) != std::string::npos);
        EXPECT_TRUE(found) << Describe(findings);
    }
}

TEST(PackManifest, AnotherSetsDiskNamesBothSetIds) {
    TempRoot root;
    BuildSet(root, "out");
    BuildSet(root, "other", "other data");
    fs::remove_all(root.Path("out/disk2"));
    // Disk 2 now comes whole from the other build, manifest included, so the check's text must
    // name the id from disk 1 and the id from the foreign disk.
    fs::copy(root.Path("other/disk2"), root.Path("out/disk2"));
    const std::string ours = ReadSet(root.Path("out/disk1/MENDOR.SET")).setId;
    const std::string theirs = ReadSet(root.Path("other/disk2/MENDOR.SET")).setId;
    const std::string all = Describe(Check(root, "out"));
    EXPECT_NE(all.find(ours), std::string::npos) << all;
    EXPECT_NE(all.find(theirs), std::string::npos) << all;
}

// The manifest takes its room on every disk: a file that would fill a disk of ten clusters
// with info.txt and the picture alone no longer fits beside the manifest's cluster.
TEST(PackManifest, ItsRoomCountsOnEveryDisk) {
    TempRoot root;
    WriteFile(root.Path("src/p.bmp"), pack_testing::TinyBitmap());  // one cluster
    WriteFile(root.Path("src/X.BIN"), pack_testing::Noise(8 * 512, 4));
    WriteFile(root.Path("src/layout.txt"), LayoutOf("file X.BIN\n"));
    pack::BuildOptions options;
    // Ten clusters of 512 bytes: info.txt, MENDOR.SET and p.bmp take one each, leaving 7 x 512 =
    // 3584 bytes, while X.BIN needs 8 x 512 = 4096.
    options.capacity = 10 * 512;
    pack::BuildResult result;
    std::vector<std::string> errors;
    EXPECT_FALSE(pack::BuildUpdateSet(root.Path("src/layout.txt"), root.Path("out"), options,
                                      result, errors));
    // The build refuses with exactly one message, naming the file that does not fit and the free
    // room of the one disk.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("X.BIN"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("1 枚のディスク (空き 3584 バイト) に収まりません"), std::string::npos)
        << errors[0];
}

}  // namespace
