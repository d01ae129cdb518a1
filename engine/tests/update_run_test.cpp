#include "engine/update_run.h"

#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/tests/engine_test_support.h"
#include "framework/window.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

// An installed product in APP\ and an update in UPD\, both on C:.
struct UpdateRunFixture : ::testing::Test, RunBench {
    // Collects every command the run sends to the archive; setting failWhen and failMessage makes
    // the matching command fail with that text.
    RecordingArchive archive;

    // Both flags start as "0", so the digitizer and master steps stay off unless a test turns them
    // on. Keyword "Pro" matches the title, so the product is identified.
    void SetUp() override {
        WriteLines(target + "vemora1.ini", {"[SYSTEM]", "TITLE=製品 Pro"});
        record.m_strSettingsFile = "vemora1.ini";
        record.m_strMasterAdjust = "0";
        record.m_strDigitizer = "0";
        record.m_strSystemKeyword[2] = "Pro";
    }
    // Every run is also checked to leave the wait cursor depth at 0, so each return path, early or
    // late, must release its wait cursor.
    int Run() {
        const int result = RunUpdate(record, updateFolder.c_str(), prompt, archive);
        EXPECT_EQ(WaitCursorDepth(), 0);
        return result;
    }
    std::vector<std::string> Messages() const { return prompt.Texts(); }
};

// The digitizer flag is on and the entries would install, yet ELSEWHERE holds no product. The run
// goes back with nothing extracted and the folder still empty.
TEST_F(UpdateRunFixture, WrongFolderGoesBackBeforeAnythingIsWritten) {
    WriteFileBytes(updateFolder + "NOTES.TXT", "n");
    record.m_entries = {Entry(1, 0, "NOTES.TXT"), Entry(1, 1, "DATA")};
    record.m_strDigitizer = "1";
    record.m_strDestFolder = (root / "ELSEWHERE\\").c_str();
    MakeDirs(root / "ELSEWHERE");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{kMsgWrongFolder});
    EXPECT_EQ(prompt.asked[0].caption, kCaptionError);
    EXPECT_TRUE(archive.commands.empty());
    EXPECT_TRUE(ListFolder(root / "ELSEWHERE").empty());
}

// Only ve1menu.ini is removed from the target; with just that missing the version is refused and
// nothing reaches the archive.
TEST_F(UpdateRunFixture, VersionWithoutMenuFilesGoesBack) {
    DeleteFileA((target + "ve1menu.ini").c_str());
    record.m_entries = {Entry(1, 1, "DATA")};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{kMsgVersionRefused});
    EXPECT_EQ(prompt.asked[0].caption, kCaptionError);
    EXPECT_TRUE(archive.commands.empty());
}

TEST_F(UpdateRunFixture, TooManyEntriesIsRefusedBeforeAnythingIsWritten) {
    record.m_bTooManyEntries = true;
    record.m_entries.assign(kMaxInstallEntries, Entry(1, 1, "DATA"));
    record.m_strDigitizer = "1";
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{kMsgTooManyEntries});
    EXPECT_EQ(prompt.asked[0].caption, kCaptionError);
    EXPECT_TRUE(archive.commands.empty());
    EXPECT_EQ(IniValue(target + "vemora1.ini", "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "<none>");
}

// A record the loader could not take whole is refused before anything is written.
TEST_F(UpdateRunFixture, RecordNotReadWholeIsRefusedBeforeAnythingIsWritten) {
    // The third case shows the order of checks: with both a read failure and a bad entry line set,
    // only the unreadable-description message is shown.
    struct Case {
        bool readFailed;
        int badEntryLine;
        bool missingLines;  // fewer than the 41 positional lines
        std::string message;
    } cases[] = {
        {true, 0, false, kMsgDescriptionUnreadable},
        {false, 57, false, FormatString(kMsgBadEntryLine, 57).str()},
        {true, 57, false, kMsgDescriptionUnreadable},
        {false, 0, true, kMsgDescriptionUnreadable},
    };
    // The same fixture serves every case, so the prompt is cleared and each flag is set afresh on
    // each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompt.asked.clear();
        record.m_bReadFailed = c.readFailed;
        record.m_nBadEntryLine = c.badEntryLine;
        record.m_bMissingLines = c.missingLines;
        record.m_entries = {Entry(1, 1, "DATA")};
        record.m_strDigitizer = "1";
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(prompt.asked[0].caption, kCaptionError);
        EXPECT_TRUE(archive.commands.empty());
        EXPECT_EQ(IniValue(target + "vemora1.ini", "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "<none>");
    }
}

// The digitizer and master-adjust flags act only when their leading number is 1; any other
// value leaves the settings file and the masters byte for byte as they were.
TEST_F(UpdateRunFixture, FlagsActOnlyWhenTheirNumberIsOne) {
    // Worked cases: " 1", "1x" and "01" read as 1, so they act. "11", "-1", "x1", "" and a number
    // too large to hold do not, and leave both files byte for byte.
    struct Case {
        const char* flag;
        bool on;
    } cases[] = {{"1", true},  {" 1", true}, {"1x", true},  {"0", false},
                 {"", false},  {"2", false}, {"01", true},  {"-1", false},
                 {"11", false}, {"99999999999999999999", false}, {"x1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("flag \"") + c.flag + "\"");
        TempDir product;
        const std::string masters = product / "MST\\";
        const std::string master = masters + "1\\zai001-3.mst";
        // The type letter is the 'A' at offset 13. When the master flag acts, it becomes 'Z'.
        const std::string masterBytes = "0123456789012A rest\r\n";
        ASSERT_TRUE(WriteFileBytes(master, masterBytes));
        ASSERT_TRUE(WriteLines(target + "vemora1.ini",
                               {"[SYSTEM]", "TITLE=製品 Pro", "[DIR]", "MASTER=" + masters}));
        const std::string settingsBefore = ReadFileBytes(target + "vemora1.ini");
        record.m_strDigitizer = c.flag;
        record.m_strMasterAdjust = c.flag;
        prompt.asked.clear();
        // Every case, on or off, ends with success and returns 1, so an off flag skips its step
        // rather than failing the run.
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(Messages(), std::vector<std::string>{kMsgSuccess});
        if (c.on) {
            EXPECT_EQ(IniValue(target + "vemora1.ini", "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "1");
            EXPECT_EQ(IniValue(target + "vemora1.ini", "SYSTEM", "TITLE"), "製品 Pro with ﾋﾟｸﾄﾗﾝ");
            EXPECT_EQ(ReadFileBytes(master), "0123456789012Z rest\r\n");
        } else {
            EXPECT_EQ(ReadFileBytes(target + "vemora1.ini"), settingsBefore);
            EXPECT_EQ(ReadFileBytes(master), masterBytes);
        }
    }
}

// With no entries nothing is installed, but the product is still identified (index 3) and told of
// success with a plain OK box.
TEST_F(UpdateRunFixture, NoEntriesStillIdentifiesAndSucceeds) {
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(record.m_nSystemIndex, 3);
    EXPECT_EQ(Messages(), std::vector<std::string>{kMsgSuccess});
    EXPECT_EQ(prompt.asked[0].caption, kCaptionConfirm);
    EXPECT_EQ(prompt.asked[0].buttons, unsigned(MB_OK));
}

// The folder is given without its trailing backslash, yet the archive is told to extract into
// target, which ends with one. The START entry is renamed START3 in the record itself.
TEST_F(UpdateRunFixture, CompleteRunInstallsIntoTheNormalisedFolder) {
    record.m_strDestFolder = (root / "APP").c_str();  // as typed, without the backslash
    WriteFileBytes(updateFolder + "MASTER21.DAT", "m");
    record.m_entries = {Entry(1, 1, "START"), Entry(1, 0, "MASTER21.DAT")};
    record.m_strDigitizer = "1";
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(archive.commands, std::vector<std::string>{Command(updateFolder + "START3", target)});
    EXPECT_EQ(record.m_entries[0].strFile, "START3");
    EXPECT_EQ(ReadFileBytes(target + "MASTER21.DAT"), "m");
    EXPECT_EQ(IniValue(target + "vemora1.ini", "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞMST"), "1");
    EXPECT_EQ(IniValue(target + "vemora1.ini", "SYSTEM", "TITLE"), "製品 Pro with ﾋﾟｸﾄﾗﾝ");
    EXPECT_EQ(Messages(), std::vector<std::string>{kMsgSuccess});
}

// "Gold" matches nothing in the title "製品 Pro", so no system is found (index -1) and the START
// archive is never run.
TEST_F(UpdateRunFixture, StartArchiveWithoutEditionGoesBack) {
    record.m_strSystemKeyword[2] = "Gold";
    record.m_entries = {Entry(1, 1, "START")};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(record.m_nSystemIndex, -1);
    EXPECT_EQ(Messages(), std::vector<std::string>{kMsgNoSystemName});
    EXPECT_TRUE(archive.commands.empty());
}

// An entry missing from the update folder is named by its target path, and the run still returns
// 1.
TEST_F(UpdateRunFixture, FailuresDuringInstallationCloseWithoutSuccess) {
    record.m_entries = {Entry(1, 0, "MISSING.DAT")};
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{target + "MISSING.DATの更新に失敗しました。"});
}

// A step after installation that fails shows its message, puts back what the run changed (the
// settings keys written before it) and ends without success.
TEST_F(UpdateRunFixture, FailingVoiceExtractionIsShownAndPutsTheProductBack) {
    // The archive fails on its wave command. The settings file must come back to these exact
    // bytes, and no journal folder may remain.
    MakeDirs(root / "WAV");
    WriteLines(target + "vemora1.ini",
               {"[SYSTEM]", "TITLE=製品 Pro", "[DIR]", "WAV=" + root / "WAV"});
    const std::string settings = ReadFileBytes(target + "vemora1.ini");
    record.m_strDigitizer = "1";
    archive.failWhen = "wave";
    archive.failMessage = "voice failed";
    RunContext context;
    EXPECT_EQ(RunUpdate(record, updateFolder.c_str(), prompt, archive, context), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"voice failed"});
    EXPECT_EQ(context.outcome, RunOutcome::ArchiveDamaged);
    EXPECT_EQ(ReadFileBytes(target + "vemora1.ini"), settings);
    EXPECT_FALSE(FileExists(target + "mendor-journal"));
}

// The settings name "NULL" is located anew on each run: first in a folder without a product, which
// goes back, then in APP, which succeeds.
TEST_F(UpdateRunFixture, NullNameIsAppliedAfreshOnEveryRun) {
    record.m_strSettingsFile = "NULL";
    WriteLines(root / "PIRO\\piroset1.ini", {"[SYSTEM]", "MAKER=2"});
    // First the user confirms a folder without a product...
    record.m_strDestFolder = (root / "UPD").c_str();
    EXPECT_EQ(Run(), 0);
    // ...then the right one, which holds vemora1.ini.
    record.m_strDestFolder = (root / "APP").c_str();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(record.m_nSystemIndex, 3);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kMsgWrongFolder, kMsgSuccess}));

    // A product known by piroset1.ini gets the digitizer keys there, and needs no menu file.
    UpdateRecord piroset = record;
    // A copy of the record aimed at a folder that holds only piroset1.ini identifies system 99 and
    // writes the digitizer key there. Its settings name stays "NULL", so what was located is never
    // written back into the record.
    piroset.m_strDestFolder = (root / "PIRO").c_str();
    piroset.m_strDigitizer = "1";
    EXPECT_EQ(RunUpdate(piroset, updateFolder.c_str(), prompt, archive), 1);
    EXPECT_EQ(piroset.m_nSystemIndex, 99);
    EXPECT_EQ(IniValue(root / "PIRO\\piroset1.ini", "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "1");
    EXPECT_EQ(piroset.m_strSettingsFile, "NULL");
}

// Master files of the product: one record whose type letter the type rule replaces.
struct MasterSet {
    // Master file holding one record with type letter 'A'; tests read it back to see whether the
    // type rule ran.
    std::string masterFile;
    explicit MasterSet(const std::string& masterFolder) {
        masterFile = masterFolder + "1\\zai001-3.mst";
        WriteFileBytes(masterFile, "0123456789012A rest\r\n");
    }
};

// The located settings file is piroset1.ini, yet the masters are found through MASTER= in
// vemora1.ini's [DIR] section and still converted.
TEST_F(UpdateRunFixture, MastersConvertedThroughVemoraSettingsWhateverWasLocated) {
    const std::string masters = root / "MST\\";
    MasterSet set(masters);
    WriteLines(target + "vemora1.ini",
               {"[SYSTEM]", "TITLE=製品 Pro", "[DIR]", "MASTER=" + masters});
    WriteLines(target + "piroset1.ini", {"[SYSTEM]", "MAKER=1"});
    record.m_strSettingsFile = "piroset1.ini";
    record.m_strMasterAdjust = "1";
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(ReadFileBytes(set.masterFile), "0123456789012Z rest\r\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{kMsgSuccess});
}

// The size conversion fails on a read-only master file: its message alone is shown (the type
// conversion does not run), and the product is put back.
TEST_F(UpdateRunFixture, FailingConversionIsShownAndPutsTheProductBack) {
    const std::string masters = root / "MST\\";
    MasterSet set(masters);
    const std::string second = masters + "21\\zai002-3.mst";
    ASSERT_TRUE(WriteFileBytes(second, "0123456789012A rest\r\n"));
    // Being read-only makes the size conversion fail on this second file, after the first one has
    // already been converted.
    ASSERT_TRUE(SetFileAttributesA(second.c_str(), FILE_ATTRIBUTE_READONLY));
    WriteLines(target + "vemora1.ini",
               {"[SYSTEM]", "TITLE=製品 Pro", "[DIR]", "MASTER=" + masters});
    record.m_strMasterAdjust = "1";
    RunContext context;
    EXPECT_EQ(RunUpdate(record, updateFolder.c_str(), prompt, archive, context), 1);
    // The read-only flag is cleared right after the run, so the file does not stay read-only for
    // the checks and whatever follows them.
    SetFileAttributesA(second.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Messages(), std::vector<std::string>{kMsgSizeConversionFailed});
    EXPECT_EQ(context.outcome, RunOutcome::WriteFailed);
    // The first master file was converted before the second failed: it is back as it was.
    EXPECT_EQ(ReadFileBytes(set.masterFile), "0123456789012A rest\r\n");
    EXPECT_EQ(ReadFileBytes(second), "0123456789012A rest\r\n");
    // No temp.mst working file is left in the first master's folder after the rollback.
    EXPECT_FALSE(FileExists(masters + "1\\temp.mst"));
}

}  // namespace
