// Before a disk's files are written: a file of the product held open by another program is
// named with 再試行 / キャンセル, and a volume without room for the update stops it; a disk
// that fills up anyway during extraction puts the product back.
#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/tests/engine_test_support.h"
#include "engine/update_run.h"
#include "lzh/tests/test_encoder.h"
#include "tests/support/small_volume.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

struct PreflightRun : RunBench {
    RecordingArchive archive;
    RunContext context;

    PreflightRun() {
        WriteLines(target + "vemora1.ini", {"[SYSTEM]", "TITLE=Pro"});
        record.m_strSettingsFile = "vemora1.ini";
        WriteFileBytes(updateFolder + "PROG.EXE", "new program");
        WriteFileBytes(target + "PROG.EXE", "old program");
        record.m_entries = {Entry(1, 0, "PROG.EXE")};
    }
    int Run() { return RunUpdate(record, updateFolder.c_str(), prompt, archive, context); }
};

TEST(Preflight, FileInUseIsNamedAndRetriedOrCancelled) {
    struct Case {
        int answer;
        RunOutcome outcome;
        const char* program;
    } cases[] = {{IDRETRY, RunOutcome::Updated, "new program"},
                 {IDCANCEL, RunOutcome::FileInUse, "old program"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        PreflightRun run;
        const std::string program = run.target + "PROG.EXE";
        HANDLE holder = CreateFileA(program.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        // The user closes the program before answering.
        run.prompt.onAsk = [&](const AskedMessage&) {
            if (c.answer == IDRETRY && holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
            if (c.answer == IDRETRY) holder = INVALID_HANDLE_VALUE;
        };
        run.prompt.answers = {c.answer};
        EXPECT_EQ(run.Run(), 1);
        if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
        ASSERT_GE(run.prompt.asked.size(), 2u);
        EXPECT_EQ(run.prompt.asked[0].text, FormatString(kMsgFileInUse, program.c_str()).str());
        EXPECT_EQ(run.prompt.asked[0].buttons, unsigned(MB_RETRYCANCEL));
        EXPECT_EQ(run.prompt.asked.back().text,
                  c.answer == IDRETRY ? std::string(kMsgSuccess) : std::string(kMsgCancelled));
        EXPECT_EQ(run.context.outcome, c.outcome);
        EXPECT_EQ(ReadFileBytes(program), c.program);
        EXPECT_FALSE(FileExists(run.target + "mendor-journal\\run"));
    }
}

// The settings file and the master files the run will change are checked with the first disk's
// files; a settings file held open so that it cannot be read is in use, not an unknown edition.
TEST(Preflight, SettingsAndMasterFilesInUseAreNamedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        const char* heldFile;  // below the product folder
        DWORD holderSharing;
        const char* digitizer;
        const char* masterAdjust;
    } cases[] = {
        {"settings file held open, edition to be read", "vemora1.ini", 0, "0", "0"},
        {"settings file open for reading, to be written", "vemora1.ini", FILE_SHARE_READ, "1",
         "0"},
        {"master file held open", "MST\\21\\zai001-3.mst", 0, "0", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PreflightRun run;
        const std::string masters = run.target + "MST\\";
        WriteFileBytes(masters + "1\\zai001-3.mst", "0123456789012A rest\r\n");
        WriteFileBytes(masters + "21\\zai001-3.mst", "0123456789012A rest\r\n");
        WriteLines(run.target + "vemora1.ini",
                   {"[SYSTEM]", "TITLE=Pro", "[DIR]", "MASTER=" + masters});
        WriteFileBytes(run.updateFolder + "START3.lzh", "");
        run.archive.listings["START3.lzh"] = {"EDITION.DAT"};
        run.record.m_strSystemKeyword[2] = "Pro";
        run.record.m_entries = {Entry(1, 1, "START"), Entry(1, 0, "PROG.EXE")};
        run.record.m_strDigitizer = c.digitizer;
        run.record.m_strMasterAdjust = c.masterAdjust;
        const std::string held = run.target + c.heldFile;
        const TreeSnapshot before = Snapshot(run.target);
        HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, c.holderSharing, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        run.prompt.answers = {IDCANCEL};
        EXPECT_EQ(run.Run(), 1);
        CloseHandle(holder);
        EXPECT_EQ(run.context.outcome, RunOutcome::FileInUse);
        EXPECT_EQ(run.prompt.Texts(),
                  (std::vector<std::string>{FormatString(kMsgFileInUse, held.c_str()).str(),
                                            kMsgCancelled}));
        EXPECT_EQ(run.prompt.asked[0].buttons, unsigned(MB_RETRYCANCEL));
        EXPECT_TRUE(run.archive.commands.empty());
        TreeSnapshot after = Snapshot(run.target);
        after.erase("Mendor.log");
        EXPECT_EQ(Differences(after, before), "");
    }
}

TEST(Preflight, TooLittleSpaceStopsBeforeAnythingIsWritten) {
    PreflightRun run;
    SmallVolume volume(run.root.path(), "volume", 256);
    if (!volume.ok()) GTEST_SKIP() << "mounting a small tmpfs volume needs root";
    const std::string product = run.root / "volume\\APP\\";
    CopyTree(run.target, product);
    run.record.m_strDestFolder = product.c_str();
    WriteFileBytes(run.updateFolder + "BIG.DAT", std::string(200 * 1024, 'b'));
    run.record.m_entries = {Entry(1, 0, "PROG.EXE"), Entry(1, 0, "BIG.DAT")};
    ASSERT_TRUE(FillLeaving(run.root / "volume\\filler", 64 * 1024));
    EXPECT_EQ(run.Run(), 1);
    EXPECT_EQ(run.context.outcome, RunOutcome::NoSpace);
    ASSERT_EQ(run.prompt.asked.size(), 1u);
    EXPECT_EQ(run.prompt.asked[0].caption, kCaptionError);
    EXPECT_NE(run.prompt.asked[0].text.find("必要 201 KB"), std::string::npos)
        << run.prompt.asked[0].text;
    EXPECT_EQ(ReadFileBytes(product + "PROG.EXE"), "old program");
    EXPECT_FALSE(FileExists(product + "BIG.DAT"));
}

// Another program fills the disk after the check: the write fails, the product is put back.
class FillingFiles : public FileOperations {
  public:
    std::string filler;

  protected:
    bool Allow(const char* operation, const CString&) override {
        if (std::string(operation) == "copy" && !filler.empty()) {
            FillLeaving(filler, 4 * 1024);
            filler.clear();
        }
        return true;
    }
};

TEST(Preflight, DiskFilledDuringTheUpdatePutsTheProductBack) {
    PreflightRun run;
    SmallVolume volume(run.root.path(), "volume", 512);
    if (!volume.ok()) GTEST_SKIP() << "mounting a small tmpfs volume needs root";
    const std::string product = run.root / "volume\\APP\\";
    CopyTree(run.target, product);
    run.record.m_strDestFolder = product.c_str();
    WriteFileBytes(run.updateFolder + "BIG.DAT", std::string(100 * 1024, 'b'));
    run.record.m_entries = {Entry(1, 0, "PROG.EXE"), Entry(1, 0, "BIG.DAT")};
    FillingFiles files;
    files.filler = run.root / "volume\\filler";
    run.context.files = &files;
    const TreeSnapshot before = Snapshot(product);
    EXPECT_EQ(run.Run(), 1);
    DeleteFileA((run.root / "volume\\filler").c_str());
    EXPECT_EQ(run.context.outcome, RunOutcome::NoSpace);
    ASSERT_FALSE(run.prompt.asked.empty());
    EXPECT_EQ(run.prompt.asked.back().text,
              FormatString(kMsgUpdateFailed, (product + "BIG.DAT").c_str()).str());
    TreeSnapshot after = Snapshot(product);
    after.erase("Mendor.log");
    EXPECT_EQ(after, before);
}

}  // namespace

namespace {

// Another program fills the disk just before an archive is extracted, leaving room for the
// member's bytes but not for its last allocation unit.
class FillingBeforeExtraction : public FileOperations {
  public:
    std::string filler;
    LONG leave = 0;

  protected:
    bool Allow(const char* operation, const CString&) override {
        if (std::string(operation) == "extract" && !filler.empty()) {
            FillLeaving(filler, leave);
            filler.clear();
        }
        return true;
    }
};

}  // namespace

// The archive library runs out of room part way and says the disk is full: the product is put
// back and the run ends as one without space, not as a failed write.
TEST(Preflight, DiskFullDuringExtractionIsTooLittleSpace) {
    PreflightRun run;
    SmallVolume volume(run.root.path(), "volume", 512);
    if (!volume.ok()) GTEST_SKIP() << "mounting a small tmpfs volume needs root";
    const std::string product = run.root / "volume\\APP\\";
    CopyTree(run.target, product);
    run.record.m_strDestFolder = product.c_str();
    // Two members one byte into their last 4 KB unit: 200 KB and 2 bytes, taking 208 KB.
    std::vector<std::string> members;
    for (const char* name : {"DATA1.DAT", "DATA2.DAT"}) {
        lzh_testing::TestMember member;
        member.name = name;
        member.original = member.packed = std::string(100 * 1024 + 1, 'd');
        members.push_back(lzh_testing::MakeMember(member));
    }
    WriteFileBytes(run.updateFolder + "DATA.lzh", lzh_testing::MakeArchive(members));
    run.record.m_entries = {Entry(1, 1, "DATA")};
    FillingBeforeExtraction files;
    files.filler = run.root / "volume\\filler";
    files.leave = 204 * 1024;
    run.context.files = &files;
    LzhArchiveLibrary archive(nullptr);
    const TreeSnapshot before = Snapshot(product);
    EXPECT_EQ(RunUpdate(run.record, run.updateFolder.c_str(), run.prompt, archive, run.context), 1);
    DeleteFileA((run.root / "volume\\filler").c_str());
    EXPECT_EQ(run.context.outcome, RunOutcome::NoSpace);
    ASSERT_FALSE(run.prompt.asked.empty());
    EXPECT_NE(run.prompt.asked.back().text.find("ディスクの空きが足りない"), std::string::npos)
        << run.prompt.asked.back().text;
    TreeSnapshot after = Snapshot(product);
    after.erase("Mendor.log");
    EXPECT_EQ(after, before);
}
