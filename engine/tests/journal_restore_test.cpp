// Putting a product back from its journal: files and journals that are read-only, saved copies
// on another volume, names the update spells otherwise, steps that fail, the archive library's
// temporary files, and a run that left no record.
#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/restore_report.h"
#include "engine/tests/sample_update.h"
#include "engine/update_journal.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

struct JournalBench {
    JournalBench() { MakeDirs(target); }
    TempDir root;
    std::string target = root / "APP\\";
    std::string run = target + "mendor-journal\\run\\";
    std::string last = target + "mendor-journal\\last\\";
};

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

void WriteReadOnly(const std::string& path, const std::string& bytes) {
    WriteFileBytes(path, bytes);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

// A product file installed read-only (from a CD), replaced by three updates one after the other,
// each also leaving its file read-only: each update's journal replaces the one before whole, no
// start finds anything to finish, and undo gives back the second update's file.
TEST(JournalRestore, ReadOnlyFileUpdatedThreeTimesInARow) {
    JournalBench bench;
    const std::string file = bench.target + "PROG.EXE";
    WriteReadOnly(file, "installed");
    for (const char* content : {"first", "second", "third"}) {
        SCOPED_TRACE(content);
        FileOperations files;
        RestoreFailure failure;
        ASSERT_EQ(RecoverInterruptedRun(files, bench.target.c_str(), failure), Recovery::None)
            << failure.path.str();
        UpdateJournal journal(files, bench.target.c_str());
        ASSERT_TRUE(journal.SetAside(file.c_str()));
        WriteReadOnly(file, content);
        ASSERT_TRUE(journal.Commit());
        EXPECT_FALSE(FileExists(bench.run));
        EXPECT_TRUE(HasLastUpdate(bench.target.c_str()));
    }
    FileOperations files;
    RestoreFailure failure;
    ASSERT_TRUE(UndoLastUpdate(files, bench.target.c_str(), failure)) << failure.path.str();
    EXPECT_EQ(ReadFileBytes(file), "second");
    EXPECT_TRUE(IsReadOnly(file));
    EXPECT_FALSE(FileExists(bench.target + "mendor-journal"));
}

// The last update's journal goes whole when a new one takes its place: read-only saved copies,
// a read-only journal text, and folders inside it.
TEST(JournalRestore, FinishedJournalIsRemovedWhole) {
    JournalBench bench;
    WriteFileBytes(bench.last + "journal.txt", "S\t1\t" + bench.target + "x\nC\n");
    WriteReadOnly(bench.last + "1.sav", "old");
    WriteReadOnly(bench.last + "deeper\\inside.txt", "left by hand");
    SetFileAttributesA((bench.last + "journal.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA((bench.last + "deeper").c_str(), FILE_ATTRIBUTE_READONLY);
    FileOperations files;
    UpdateJournal journal(files, bench.target.c_str());
    ASSERT_TRUE(journal.SetAside((bench.target + "new.dll").c_str()));
    WriteFileBytes(bench.target + "new.dll", "new");
    ASSERT_TRUE(journal.Commit());
    EXPECT_FALSE(FileExists(bench.run));
    EXPECT_EQ(ListFolder(bench.last), (std::vector<std::string>{"journal.txt", "written.txt"}));
}

// A rename cannot leave its volume; the volumes here are the top folders of the test folder.
// Failing at an operation number (or ending the process there) as FaultyFiles does.
class TwoVolumes : public FaultyFiles {
  public:
    explicit TwoVolumes(const std::string& root) : m_root(root) {}
    bool Move(const CString& from, const CString& to) override {
        if (Volume(from.str()) == Volume(to.str())) return FaultyFiles::Move(from, to);
        if (!Allow("move", from)) return false;
        SetLastError(ERROR_NOT_SAME_DEVICE);
        return false;
    }

  private:
    std::string Volume(const std::string& path) const {
        return path.substr(m_root.size(), path.find('\\', m_root.size()) - m_root.size());
    }
    std::string m_root;
};

// A master folder on another volume than the product: its file is saved by copying, and put
// back by copying (through a temporary name beside it) even when the restore is killed at any
// of its steps and run again.
TEST(JournalRestore, FileOnAnotherVolumeIsPutBackByCopying) {
    TempDir root;
    const std::string target = root / "C\\APP\\";
    const std::string master = root / "D\\MASTER\\zai001-3.mst";
    MakeDirs(target);
    int restoreOperations = 0;
    for (int n = 0; n == 0 || n <= restoreOperations; ++n) {
        SCOPED_TRACE("restore killed at operation " + std::to_string(n));
        WriteReadOnly(master, "records before");
        TwoVolumes files(root.path());
        UpdateJournal journal(files, target.c_str());
        ASSERT_TRUE(journal.SetAside(master.c_str()));
        WriteReadOnly(master, "records converted");

        TwoVolumes killed(root.path());
        killed.failAt = n;
        killed.crash = true;
        RestoreFailure failure;
        Recovery recovery = Recovery::Failed;
        if (!EndsKilled([&] { recovery = RecoverInterruptedRun(killed, target.c_str(), failure); })) {
            EXPECT_EQ(recovery, Recovery::Restored) << failure.path.str();
        } else {
            // Killed while its journal was being removed, the restore leaves nothing to tell.
            TwoVolumes again(root.path());
            EXPECT_NE(RecoverInterruptedRun(again, target.c_str(), failure), Recovery::Failed)
                << failure.path.str();
        }
        if (n == 0) restoreOperations = killed.count;
        EXPECT_EQ(ReadFileBytes(master), "records before");
        EXPECT_TRUE(IsReadOnly(master));
        EXPECT_EQ(ListFolder(root / "D\\MASTER"), (std::vector<std::string>{"zai001-3.mst"}));
        EXPECT_EQ(ListFolder(target), (std::vector<std::string>{}));
    }
    EXPECT_GT(restoreOperations, 3);
}

// An archive that spells the product's file otherwise: the original comes back under its own
// name.
TEST(JournalRestore, FileComesBackUnderItsOwnSpelling) {
    JournalBench bench;
    WriteFileBytes(bench.target + "VEMORA5.EXE", "installed");
    FileOperations files;
    UpdateJournal journal(files, bench.target.c_str());
    ASSERT_TRUE(journal.SetAside((bench.target + "vemora5.exe").c_str()));
    WriteFileBytes(bench.target + "vemora5.exe", "updated");
    ASSERT_TRUE(journal.Commit());
    ASSERT_EQ(ListFolder(bench.target), (std::vector<std::string>{"mendor-journal", "vemora5.exe"}));
    RestoreFailure failure;
    ASSERT_TRUE(UndoLastUpdate(files, bench.target.c_str(), failure));
    EXPECT_EQ(ListFolder(bench.target), (std::vector<std::string>{"VEMORA5.EXE"}));
    EXPECT_EQ(ReadFileBytes(bench.target + "VEMORA5.EXE"), "installed");
}

// Saved copies that cannot go back the first time they are tried.
class SavedCopiesStayOnce : public FileOperations {
  public:
    std::vector<std::string> stay;  // endings of saved copy paths ("\\1.sav")

  protected:
    bool Allow(const char* operation, const CString& path) override {
        if (std::string(operation) != "move") return true;
        for (auto it = stay.begin(); it != stay.end(); ++it) {
            const std::string p = path.str();
            if (p.size() >= it->size() && p.compare(p.size() - it->size(), it->size(), *it) == 0) {
                stay.erase(it);
                return false;
            }
        }
        return true;
    }
};

// A step that fails does not stop the restore: every other file goes back, the user is told of
// every file not put back with its saved copy, and the next attempt finishes.
TEST(JournalRestore, RestoreGoesOnPastAFailedStepAndNamesEveryFileLeft) {
    JournalBench bench;
    const char* names[] = {"A.DAT", "B.DAT", "C.DAT"};
    for (const char* name : names) WriteFileBytes(bench.target + name, std::string("old ") + name);
    FileOperations plain;
    UpdateJournal journal(plain, bench.target.c_str());
    for (const char* name : names) {
        ASSERT_TRUE(journal.SetAside((bench.target + name).c_str()));
        WriteFileBytes(bench.target + name, "new");
    }
    SavedCopiesStayOnce failing;
    failing.stay = {"\\1.sav", "\\3.sav"};
    RestoreFailure failure;
    EXPECT_EQ(RecoverInterruptedRun(failing, bench.target.c_str(), failure), Recovery::Failed);
    EXPECT_EQ(ReadFileBytes(bench.target + "B.DAT"), "old B.DAT");
    ASSERT_EQ(failure.more.size(), 2u);
    EXPECT_EQ(failure.path.str(), bench.target + "C.DAT");
    EXPECT_EQ(failure.savedCopy.str(), bench.run + "3.sav");
    EXPECT_EQ(failure.more[0].str(), bench.target + "A.DAT");
    EXPECT_EQ(failure.more[1].str(), bench.run + "1.sav");
    ScriptedPrompt prompt;
    ReportRestoreFailure(failure, prompt);
    ASSERT_EQ(prompt.asked.size(), 1u);
    const std::string& text = prompt.asked[0].text;
    EXPECT_EQ(text.rfind(kMsgRestoreFailedFiles, 0), 0u) << text;
    for (const char* name : {"A.DAT", "C.DAT", "1.sav", "3.sav"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find("B.DAT"), std::string::npos);

    EXPECT_EQ(RecoverInterruptedRun(plain, bench.target.c_str(), failure), Recovery::Restored);
    for (const char* name : names)
        EXPECT_EQ(ReadFileBytes(bench.target + name), std::string("old ") + name);
    EXPECT_FALSE(FileExists(bench.target + "mendor-journal"));
}

// A run killed inside an extraction leaves the archive library's temporary files beside the
// members it was writing: the restore removes them, and with them the folder the update made.
// Files that only look alike stay.
TEST(JournalRestore, ExtractionTemporariesGoWithTheFolderTheUpdateMade) {
    JournalBench bench;
    const std::string made = bench.target + "NEW\\";
    FileOperations files;
    UpdateJournal journal(files, bench.target.c_str());
    ASSERT_TRUE(journal.SetAside((bench.target + "PROG.EXE").c_str()));
    ASSERT_TRUE(journal.FolderCreated((bench.target + "NEW").c_str()));
    ASSERT_TRUE(journal.SetAside((made + "help.hlp").c_str()));
    for (const char* name : {"~lzh0001.tmp", "~LZB00FF.TMP"}) WriteFileBytes(made + name, "part");
    for (const char* name : {"~lzh0a1f.tmp", "~lzh0002.tmp.txt", "~lzhxyz1.tmp", "~lzx0001.tmp"})
        WriteFileBytes(bench.target + name, "part");
    RestoreFailure failure;
    EXPECT_EQ(RecoverInterruptedRun(files, bench.target.c_str(), failure), Recovery::Restored)
        << failure.path.str();
    EXPECT_FALSE(FileExists(made));
    EXPECT_EQ(ListFolder(bench.target),
              (std::vector<std::string>{"~lzh0002.tmp.txt", "~lzhxyz1.tmp", "~lzx0001.tmp"}));
}

// A run stopped before its first record changed nothing: its journal folder goes without a word.
TEST(JournalRestore, RunWithoutRecordsIsRemovedSilently) {
    struct Case {
        const char* name;
        const char* journal;  // null: no journal.txt
    } cases[] = {{"no journal text", nullptr}, {"empty journal text", ""},
                 {"only a torn line", "A\tC:\\AP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalBench bench;
        MakeDirs(bench.run);
        if (c.journal) WriteFileBytes(bench.run + "journal.txt", c.journal);
        FileOperations files;
        ScriptedPrompt prompt;
        EXPECT_TRUE(RecoverAndReport(files, bench.target.c_str(), prompt));
        EXPECT_EQ(prompt.Texts(), std::vector<std::string>{});
        EXPECT_FALSE(FileExists(bench.target + "mendor-journal"));
    }
}

}  // namespace
