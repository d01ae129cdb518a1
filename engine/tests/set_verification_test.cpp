// The set's manifest as a run uses it: which disks belong to the set, and which files pass.
#include "engine/set_verification.h"

#include <gtest/gtest.h>

#include "digest/sha256.h"
#include "manifest/set_manifest.h"
#include "tests/support/test_support.h"

using testing_support::MakeDirs;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

// The set id in every manifest here unless a test passes another.
const char kId[] = "00112233445566778899aabbccddeeff";

// A manifest of two disks: disk 1 holds A.DAT ("a"), disk 2 holds B.DAT ("bb").
manifest::SetManifest TwoDisks(const char* id = kId) {
    manifest::SetManifest set;
    set.setId = id;
    set.title = "t";
    set.diskCount = 2;
    // The third field equals the byte count of the hashed text, so a file holding exactly "a" or
    // "bb" passes both checks.
    set.files = {{1, "A.DAT", 1, Sha256Hex("a", 1)}, {2, "B.DAT", 2, Sha256Hex("bb", 2)}};
    return set;
}

struct SetVerificationTest : ::testing::Test {
    TempDir temp;
    std::string disk1 = temp / "disk1\\";
    // Starts empty; each case writes into it only what that case needs.
    std::string inDrive = temp / "drive\\";

    void SetUp() override {
        ASSERT_TRUE(MakeDirs(disk1) && MakeDirs(inDrive));
        ASSERT_TRUE(WriteFileBytes(disk1 + "MENDOR.SET", manifest::WriteManifest(TwoDisks())));
        ASSERT_TRUE(WriteFileBytes(disk1 + "A.DAT", "a"));
    }
};

TEST_F(SetVerificationTest, DisksOfTheSetOnly) {
    UpdateLog log;
    // Reads the manifest from disk1, which SetUp wrote.
    const SetVerification set(disk1.c_str(), &log);
    ASSERT_TRUE(set.HasManifest());
    EXPECT_EQ(set.SetId(), kId);
    manifest::SetManifest oneDisk = TwoDisks();
    oneDisk.diskCount = 1;
    // Same id, but only disk 1 is listed, so this manifest has no file for disk 2 and counts as
    // another set.
    oneDisk.files.pop_back();
    const struct {
        const char* name;
        std::string manifest;  // in the drive; empty: none
        int disk;
        DiskBelongs expected;
    } cases[] = {
        {"the same set", manifest::WriteManifest(TwoDisks()), 2, DiskBelongs::Yes},
        {"another set", manifest::WriteManifest(TwoDisks("ffeeddccbbaa99887766554433221100")), 2,
         DiskBelongs::OtherSet},
        {"the same id, but no file of this disk", manifest::WriteManifest(oneDisk), 2,
         DiskBelongs::OtherSet},
        {"no manifest", "", 2, DiskBelongs::NoManifest},
        {"a manifest of another version", "MENDOR-SET 2\r\n", 2, DiskBelongs::NoManifest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before every case so that an earlier case's manifest cannot reach the "no
        // manifest" case. The call's failure on a missing file is ignored.
        DeleteFileA((inDrive + "MENDOR.SET").c_str());
        if (!c.manifest.empty()) {
            ASSERT_TRUE(WriteFileBytes(inDrive + "MENDOR.SET", c.manifest));
        }
        EXPECT_EQ(set.Belongs(inDrive.c_str(), c.disk), c.expected);
    }
}

TEST_F(SetVerificationTest, FilesCheckedBySizeAndHash) {
    UpdateLog log;
    const SetVerification set(disk1.c_str(), &log);
    SetFileFailure failure;
    // A lower-case name still finds A.DAT on disk1.
    EXPECT_TRUE(set.VerifyFiles(disk1.c_str(), {{1, "a.dat"}}, failure));
    const struct {
        const char* name;
        const char* bytes;  // of B.DAT on disk 2; null: no file
        const char* file;   // the file checked
        const char* actual;
    } cases[] = {
        {"other bytes of the same size", "bB", "B.DAT", nullptr},
        {"longer", "bbb", "B.DAT", nullptr},
        {"missing", nullptr, "B.DAT", "なし"},
        {"not listed for this disk", "bb", "A.DAT", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA((inDrive + "B.DAT").c_str());
        if (c.bytes) {
            ASSERT_TRUE(WriteFileBytes(inDrive + "B.DAT", c.bytes));
        }
        // Rewritten each time so that the unlisted case fails for its listing, not for absence.
        ASSERT_TRUE(WriteFileBytes(inDrive + "A.DAT", "a"));
        EXPECT_FALSE(set.VerifyFiles(inDrive.c_str(), {{2, c.file}}, failure));
        // The reported path is the drive folder joined with the name checked.
        EXPECT_EQ(failure.path, CString((inDrive + c.file).c_str()));
        if (c.actual) {
            EXPECT_EQ(failure.actual, CString(c.actual));
        }
    }
    ASSERT_TRUE(WriteFileBytes(inDrive + "B.DAT", "bb"));
    // The same failure object is reused, and correct bytes now pass.
    EXPECT_TRUE(set.VerifyFiles(inDrive.c_str(), {{2, "B.DAT"}}, failure));
}

TEST_F(SetVerificationTest, WithoutAManifestEverythingPassesAndTheLogSaysSo) {
    const std::string logPath = temp / "run.log";
    {
        UpdateLog log;
        log.SetFile(logPath.c_str());
        // Built from inDrive, which SetUp left without MENDOR.SET.
        const SetVerification set(inDrive.c_str(), &log);
        EXPECT_FALSE(set.HasManifest());
        SetFileFailure failure;
        EXPECT_TRUE(set.VerifyFiles(inDrive.c_str(), {{1, "NOFILE"}}, failure));
        EXPECT_EQ(set.Belongs(disk1.c_str(), 2), DiskBelongs::Yes);
    }
    // Read only after the log and the verification have left scope; the text sought is the log's
    // line for a set without a manifest.
    EXPECT_NE(testing_support::ReadFileBytes(logPath).find("更新ｾｯﾄにMENDOR.SETがありません(検証なし)"),
              std::string::npos);
}

}  // namespace
