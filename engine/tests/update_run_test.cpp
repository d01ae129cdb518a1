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
    RecordingArchive archive;

    void SetUp() override {
        WriteLines(target + "vemora1.ini", {"[SYSTEM]", "TITLE=製品 Pro"});
        record.m_strSettingsFile = "vemora1.ini";
        record.m_strMasterAdjust = "0";
        record.m_strDigitizer = "0";
        record.m_strSystemKeyword[2] = "Pro";
    }
    int Run() {
        const int result = RunUpdate(record, updateFolder.c_str(), prompt, archive);
        EXPECT_EQ(WaitCursorDepth(), 0);
        return result;
    }
    std::vector<std::string> Messages() const { return prompt.Texts(); }
};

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
    struct Case {
        bool readFailed;
        int badEntryLine;
        std::string message;
    } cases[] = {
        {true, 0, kMsgDescriptionUnreadable},
        {false, 57, FormatString(kMsgBadEntryLine, 57).str()},
        {true, 57, kMsgDescriptionUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompt.asked.clear();
        record.m_bReadFailed = c.readFailed;
        record.m_nBadEntryLine = c.badEntryLine;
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
        const std::string masterBytes = "0123456789012A rest\r\n";
        ASSERT_TRUE(WriteFileBytes(master, masterBytes));
        ASSERT_TRUE(WriteLines(target + "vemora1.ini",
                               {"[SYSTEM]", "TITLE=製品 Pro", "[DIR]", "MASTER=" + masters}));
        const std::string settingsBefore = ReadFileBytes(target + "vemora1.ini");
        record.m_strDigitizer = c.flag;
        record.m_strMasterAdjust = c.flag;
        prompt.asked.clear();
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

TEST_F(UpdateRunFixture, NoEntriesStillIdentifiesAndSucceeds) {
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(record.m_nSystemIndex, 3);
    EXPECT_EQ(Messages(), std::vector<std::string>{kMsgSuccess});
    EXPECT_EQ(prompt.asked[0].caption, kCaptionConfirm);
    EXPECT_EQ(prompt.asked[0].buttons, unsigned(MB_OK));
}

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

TEST_F(UpdateRunFixture, StartArchiveWithoutEditionGoesBack) {
    record.m_strSystemKeyword[2] = "Gold";
    record.m_entries = {Entry(1, 1, "START")};
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(record.m_nSystemIndex, -1);
    EXPECT_EQ(Messages(), std::vector<std::string>{kMsgNoSystemName});
    EXPECT_TRUE(archive.commands.empty());
}

TEST_F(UpdateRunFixture, FailuresDuringInstallationCloseWithoutSuccess) {
    record.m_entries = {Entry(1, 0, "MISSING.DAT")};
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{target + "MISSING.DATの更新に失敗しました。"});
}

TEST_F(UpdateRunFixture, FailingVoiceExtractionIsShownAndTheRunGoesOn) {
    MakeDirs(root / "WAV");
    WriteLines(target + "vemora1.ini",
               {"[SYSTEM]", "TITLE=製品 Pro", "[DIR]", "WAV=" + root / "WAV"});
    record.m_strDigitizer = "1";
    archive.failWhen = "wave";
    archive.failMessage = "voice failed";
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"voice failed", kMsgSuccess}));
}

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
    piroset.m_strDestFolder = (root / "PIRO").c_str();
    piroset.m_strDigitizer = "1";
    EXPECT_EQ(RunUpdate(piroset, updateFolder.c_str(), prompt, archive), 1);
    EXPECT_EQ(piroset.m_nSystemIndex, 99);
    EXPECT_EQ(IniValue(root / "PIRO\\piroset1.ini", "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ"), "1");
    EXPECT_EQ(piroset.m_strSettingsFile, "NULL");
}

// Master files of the product: one record whose type letter the type rule replaces.
struct MasterSet {
    std::string masterFile;
    explicit MasterSet(const std::string& masterFolder) {
        masterFile = masterFolder + "1\\zai001-3.mst";
        WriteFileBytes(masterFile, "0123456789012A rest\r\n");
    }
};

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

TEST_F(UpdateRunFixture, FailingConversionsAreShownAndTheRunSucceeds) {
    const std::string masters = root / "MST\\";
    MasterSet set(masters);
    ASSERT_TRUE(SetFileAttributesA(set.masterFile.c_str(), FILE_ATTRIBUTE_READONLY));
    WriteLines(target + "vemora1.ini",
               {"[SYSTEM]", "TITLE=製品 Pro", "[DIR]", "MASTER=" + masters});
    record.m_strMasterAdjust = "1";
    EXPECT_EQ(Run(), 1);
    SetFileAttributesA(set.masterFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kMsgSizeConversionFailed,
                                                    kMsgTypeConversionFailed, kMsgSuccess}));
    EXPECT_EQ(ReadFileBytes(set.masterFile), "0123456789012A rest\r\n");
}

}  // namespace
