// Undo over what happened since the update: two runs at once, files the user changed or added
// after the update, steps that cannot be done, and an undo that is killed part way.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine_messages.h"
#include "engine/journal_format.h"
#include "engine/product_lock.h"
#include "engine/tests/sample_update.h"
#include "engine/undo_update.h"
#include "engine/update_journal.h"
#include "engine/update_run.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

using Updated = UpdatedSample;

// Opened as another program (or another run) holds a file: no sharing at all.
struct Held {
    explicit Held(const std::string& path)
        : handle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~Held() {
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    HANDLE handle;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Another run holds the product (its lock file is open) while its journal of a run in progress
// lies in run\: an update, an undo and a recovery each leave that journal and the product alone
// and say that another update is running.
TEST(TwoRunsAtOnce, AJournalWhoseRunHoldsTheLockIsNeverTouched) {
    const struct {
        const char* what;
        std::function<void(Updated&)> start;
    } cases[] = {
        {"update",
         [](Updated& p) {
             FileOperations files;
             LzhArchiveLibrary archive(nullptr);
             RunContext context;
             context.files = &files;
             EXPECT_EQ(RunUpdate(p.record, p.updateFolder.c_str(), p.user, archive, context),
                       kRunBack);
             EXPECT_EQ(context.outcome, RunOutcome::Busy);
             EXPECT_EQ(p.user.Texts(), std::vector<std::string>{kMsgAnotherRunning});
         }},
        {"undo",
         [](Updated& p) {
             EXPECT_EQ(p.Undo(), kRunBack);
             EXPECT_EQ(p.user.Texts(), std::vector<std::string>{kMsgAnotherRunning});
         }},
        {"recovery",
         [](Updated& p) {
             FileOperations files;
             RestoreFailure failure;
             EXPECT_EQ(RecoverInterruptedRun(files, p.target.c_str(), failure), Recovery::Busy);
             EXPECT_TRUE(failure.busy);
             RestoreFailure undoFailure;
             EXPECT_FALSE(UndoLastUpdate(files, p.target.c_str(), undoFailure));
             EXPECT_TRUE(undoFailure.busy);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Updated product;
        // The other run's journal as it is while it extracts: one file set aside.
        const std::string run = product.target + "mendor-journal\\run\\";
        ASSERT_TRUE(WriteFileBytes(run + "journal.txt",
                                   "S\t1\t" + product.target + "VEMORA5.EXE\n"));
        ASSERT_TRUE(WriteFileBytes(run + "1.sav", "the other run's saved copy"));
        {
            Held lock(product.target + kLockFileName);
            ASSERT_NE(lock.handle, INVALID_HANDLE_VALUE);
            const TreeSnapshot going = product.All();
            c.start(product);
            EXPECT_EQ(Differences(product.All(), going), "");
        }
    }
}

// Every run takes the lock and lets it go: after an update and after an undo the product holds
// no lock file, and the same thread may take the lock inside a run that holds it.
TEST(TwoRunsAtOnce, TheLockGoesWithTheRunAndIsTakenAgainInside) {
    Updated product;
    EXPECT_FALSE(FileExists(product.target + kLockFileName));
    {
        ProductLock outer(product.target.c_str());
        ASSERT_EQ(outer.state(), ProductLock::Taken);
        EXPECT_TRUE(FileExists(product.target + kLockFileName));
        FileOperations files;
        RestoreFailure failure;
        EXPECT_EQ(RecoverInterruptedRun(files, product.target.c_str(), failure), Recovery::None);
        // Another thread of the same process is another run.
        Updated* shared = &product;
        HANDLE thread = CreateThread(
            nullptr, 0,
            [](void* p) -> DWORD {
                ProductLock inner(static_cast<Updated*>(p)->target.c_str());
                return inner.state();
            },
            shared, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        WaitForSingleObject(thread, INFINITE);
        DWORD state = 0;
        GetExitCodeThread(thread, &state);
        CloseHandle(thread);
        EXPECT_EQ(state, static_cast<DWORD>(ProductLock::Busy));
    }
    EXPECT_FALSE(FileExists(product.target + kLockFileName));
    product.user.answers = {IDOK};
    EXPECT_EQ(product.Undo(), kRunClose);
    EXPECT_EQ(Differences(product.All(), product.before), "");
    EXPECT_FALSE(FileExists(product.target + kLockFileName));
}

// The user's work after the update: records added to a material master, a key added to the
// settings file and text added to a file the update installed.
void EditAfterTheUpdate(Updated& product) {
    const std::string master = product.target + "MASTER\\1\\zai001-3.mst";
    ASSERT_TRUE(WriteFileBytes(master, ReadFileBytes(master) + "4004000001070A000777 USER\r\n"));
    ASSERT_TRUE(WritePrivateProfileStringA("USER", "MINE", "1",
                                           (product.target + "vemora1.ini").c_str()));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, (product.target + "vemora1.ini").c_str());
    ASSERT_TRUE(WriteFileBytes(product.target + "README.TXT",
                               ReadFileBytes(product.target + "README.TXT") + "my notes\r\n"));
}

const char* const kEdited[] = {"MASTER\\1\\zai001-3.mst", "vemora1.ini", "README.TXT"};

// Undo names every file changed since the update and asks; いいえ changes nothing, and so does
// any other answer than はい (an unattended answerer's OK); はい keeps each changed file in the
// folder the question names, then puts the product back.
TEST(UndoOverUserWork, ChangedFilesAreNamedAndKeptOrNothingChanges) {
    for (const int answer : {IDNO, IDOK, IDYES}) {
        SCOPED_TRACE(answer);
        Updated product;
        EditAfterTheUpdate(product);
        const TreeSnapshot edited = product.All();
        product.user.answers = {IDOK, answer};
        EXPECT_EQ(product.Undo(), answer == IDYES ? kRunClose : kRunBack);
        ASSERT_GE(product.user.asked.size(), 2u);
        const AskedMessage& question = product.user.asked[1];
        EXPECT_EQ(question.buttons, static_cast<unsigned>(MB_YESNO));
        EXPECT_TRUE(Contains(question.text, kMsgUndoChangedFiles)) << question.text;
        for (const char* file : kEdited)
            EXPECT_TRUE(Contains(question.text, product.target + file)) << file;
        // Only the files changed are named.
        EXPECT_FALSE(Contains(question.text, product.target + "VEMORA5.EXE")) << question.text;
        const size_t at = question.text.find("mendor-kept\\");
        ASSERT_NE(at, std::string::npos) << question.text;
        const size_t end = question.text.find(' ', at);
        const std::string kept =
            product.target + question.text.substr(at, end - at);
        if (answer != IDYES) {
            EXPECT_EQ(product.user.asked.size(), 2u);
            EXPECT_EQ(Differences(product.All(), edited), "");
            EXPECT_FALSE(FileExists(kept));
            // The log names the files, for a run nobody watched.
            const std::string log = ReadFileBytes(product.target + "Mendor.log");
            for (const char* file : kEdited)
                EXPECT_TRUE(Contains(log, product.target + file)) << file;
            EXPECT_TRUE(Contains(log, "変更されたﾌｧｲﾙあり 中止")) << log;
            continue;
        }
        EXPECT_EQ(product.user.asked.back().text, kMsgUndone);
        TreeSnapshot now = product.All();
        for (const char* file : kEdited) {
            EXPECT_EQ(now["mendor-kept\\" + kept.substr(kept.find("mendor-kept\\") + 12) + file],
                      edited.at(file))
                << file;
        }
        for (auto it = now.begin(); it != now.end();)
            it = it->first.rfind("mendor-kept", 0) == 0 ? now.erase(it) : std::next(it);
        EXPECT_EQ(Differences(now, product.before), "");
    }
}

// A journal kept by the version before this one has no record of the files it wrote: it still
// undoes, without a question.
TEST(UndoOverUserWork, JournalWithoutTheRecordOfWrittenFilesStillUndoes) {
    Updated product;
    ASSERT_TRUE(FileExists(product.last() + "written.txt"));
    ASSERT_TRUE(DeleteFileA((product.last() + "written.txt").c_str()));
    product.user.answers = {IDOK};
    EXPECT_EQ(product.Undo(), kRunClose);
    EXPECT_EQ(product.user.Texts(), (std::vector<std::string>{kMsgConfirmUndo, kMsgUndone}));
    EXPECT_EQ(Differences(product.All(), product.before), "");
}

// A written file that could not be read at the commit has no digest to compare: undo names it
// as changed, and nothing else.
TEST(UndoOverUserWork, FileUnreadableAtTheCommitIsNamed) {
    struct ReadmeUnreadable : FileOperations {
        bool Digest(const CString& path, unsigned long long& size, std::string& hash) override {
            return path.str().find("README.TXT") == std::string::npos &&
                   FileOperations::Digest(path, size, hash);
        }
    };
    SampleUpdate sample;
    const TreeSnapshot before = sample.All();
    ReadmeUnreadable files;
    ASSERT_EQ(sample.Run(files), kRunClose);
    ASSERT_TRUE(sample.Succeeded());
    ScriptedPrompt user;
    user.answers = {IDOK, IDYES};
    FileOperations plain;
    EXPECT_EQ(UndoUpdate(sample.record.m_strDestFolder, sample.record.m_strSettingsFile, user, plain),
              kRunClose);
    ASSERT_EQ(user.asked.size(), 3u);
    const std::string& question = user.asked[1].text;
    EXPECT_TRUE(Contains(question, sample.target + "README.TXT\n")) << question;
    // One file named: the head line, the file, the question.
    EXPECT_EQ(std::count(question.begin(), question.end(), '\n'), 2) << question;
    TreeSnapshot now = sample.All();
    for (auto it = now.begin(); it != now.end();)
        it = it->first.rfind("mendor-kept", 0) == 0 ? now.erase(it) : std::next(it);
    EXPECT_EQ(Differences(now, before), "");
}

// Each line of the record of written files reads back; a damaged line is passed over.
TEST(UndoOverUserWork, RecordOfWrittenFilesReadsBack) {
    const std::string hash(kContentHashDigits, 'a');
    const WrittenFile file{1234567890123ull, hash, "C:\\APP\\ﾃﾞｰﾀ\\x.mst"};
    const std::string line = WrittenLine(file);
    EXPECT_EQ(line, "1234567890123\t" + hash + "\tC:\\APP\\ﾃﾞｰﾀ\\x.mst\n");
    const struct {
        const char* what;
        std::string bytes;
        size_t read;
    } cases[] = {
        {"whole", line + line, 2},
        {"no line end", line + line.substr(0, line.size() - 1), 1},
        {"short hash", "12\t" + std::string(kContentHashDigits - 1, 'a') + "\tC:\\x\n" + line, 1},
        {"long hash", "12\t" + std::string(kContentHashDigits + 1, 'a') + "\tC:\\x\n" + line, 1},
        {"upper-case hash", "12\t" + std::string(kContentHashDigits, 'A') + "\tC:\\x\n" + line, 1},
        {"size not a number", "1x\t" + hash + "\tC:\\x\n" + line, 1},
        {"size too long", std::string(20, '9') + "\t" + hash + "\tC:\\x\n" + line, 1},
        {"no path", "12\t" + hash + "\t\n" + line, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<WrittenFile> read = ParseWrittenList(c.bytes);
        ASSERT_EQ(read.size(), c.read);
        EXPECT_EQ(read.back().size, file.size);
        EXPECT_EQ(read.back().hash, file.hash);
        EXPECT_EQ(read.back().path, file.path);
    }
}

// A file the user put into a folder the update made stays, with its folder; the rest of the
// product is put back.
TEST(UndoChecksFirst, FileAddedToAFolderTheUpdateMadeIsKept) {
    Updated product;
    ASSERT_TRUE(WriteFileBytes(product.target + "DATA\\mine.txt", "mine"));
    const TreeSnapshot withMine = product.All();
    product.user.answers = {IDOK};
    EXPECT_EQ(product.Undo(), kRunClose);
    EXPECT_EQ(product.user.Texts(), (std::vector<std::string>{kMsgConfirmUndo, kMsgUndone}));
    TreeSnapshot expected = product.before;
    for (const char* kept : {"DATA\\", "DATA\\mine.txt"}) expected[kept] = withMine.at(kept);
    EXPECT_EQ(Differences(product.All(), expected), "");
    EXPECT_FALSE(FileExists(product.target + "mendor-journal"));
}

// A step that cannot be done stops the undo before it changes anything, naming the file; a file
// held open is named with 再試行 / キャンセル, and キャンセル changes nothing.
TEST(UndoChecksFirst, AnUndoThatCannotFinishDoesNotBegin) {
    const struct {
        const char* what;
        std::function<void(Updated&)> arrange;
        unsigned buttons;
        std::string named;  // in the second message
    } cases[] = {
        {"saved copy missing",
         [](Updated& p) { ASSERT_TRUE(DeleteFileA((p.last() + "1.sav").c_str())); }, MB_OK,
         "1.sav"},
        {"folder of a file to put back gone",
         [](Updated& p) {
             RemoveTree(p.target + "HELP");
             ASSERT_FALSE(FileExists(p.target + "HELP"));
         },
         MB_OK, "HELP\\"},
        {"file held open", nullptr, MB_RETRYCANCEL, "VEMORA5.EXE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Updated product;
        if (c.arrange) c.arrange(product);
        const TreeSnapshot unchanged = product.All();
        product.user.answers = {IDOK, IDCANCEL};
        int result;
        {
            Held open(c.arrange ? product.target + "unrelated.tmp" : product.target + "VEMORA5.EXE");
            result = product.Undo();
        }
        DeleteFileA((product.target + "unrelated.tmp").c_str());
        EXPECT_EQ(result, kRunBack);
        ASSERT_EQ(product.user.asked.size(), 2u);
        EXPECT_EQ(product.user.asked[1].buttons, c.buttons);
        EXPECT_TRUE(Contains(product.user.asked[1].text, c.named)) << product.user.asked[1].text;
        EXPECT_EQ(Differences(product.All(), unchanged), "");
        EXPECT_TRUE(FileExists(product.last() + "journal.txt"));
    }
}

// An undo killed at any of its file operations: the next start (here the same update started
// again) finishes the undo and says so, or, killed before the undo began, finds the update
// still there (or, killed once the undo was done, the product as before); either way the
// product is then updated, and undoing that gives the product as before, byte for byte.
TEST(UndoKilled, TheNextStartFinishesItFirst) {
    int operations = 0;
    {
        Updated product;
        FaultyFiles counting;
        product.user.answers = {IDOK};
        ASSERT_EQ(product.Undo(counting), kRunClose);
        operations = counting.count;
    }
    ASSERT_GT(operations, 5);
    int finished = 0;
    for (int m = 1; m <= operations; ++m) {
        SCOPED_TRACE("undo killed at operation " + std::to_string(m));
        Updated product;
        FaultyFiles killed;
        killed.failAt = m;
        killed.crash = true;
        product.user.answers = {IDOK};
        EXPECT_TRUE(EndsKilled([&] { product.Undo(killed); }));

        FileOperations files;
        product.prompt.asked.clear();
        const int result = product.Run(files);
        const std::vector<std::string> texts = product.prompt.Texts();
        ASSERT_FALSE(texts.empty());
        if (texts.front() == kMsgUndoFinished) {
            ++finished;
            EXPECT_EQ(texts, (std::vector<std::string>{kMsgUndoFinished, kMsgSuccess}));
        } else if (texts.front() == kMsgAlreadyApplied) {
            EXPECT_EQ(texts.size(), 1u);
            EXPECT_EQ(result, kRunBack);
        } else {
            EXPECT_EQ(texts, std::vector<std::string>{kMsgSuccess});
            EXPECT_EQ(result, kRunClose);
        }
        EXPECT_EQ(Differences(product.Product(), product.after), "");
        RestoreFailure failure;
        ASSERT_TRUE(UndoLastUpdate(files, product.target.c_str(), failure)) << failure.path.str();
        EXPECT_EQ(Differences(product.All(), product.before), "");
    }
    EXPECT_GT(finished, operations / 2);
}

}  // namespace
