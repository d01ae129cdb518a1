// The sample update run again and again, with the N-th file operation failing or the run ending
// there as a killed process would, for every N: the product is either as it was, byte for byte,
// or completely updated, and a completed update can be undone to exactly the state before it.
#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/tests/sample_update.h"
#include "engine/update_journal.h"
#include "engine/update_run.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

struct CleanRun {
    TreeSnapshot before, after;
    int operations = 0;
    int commitRecord = 0;  // the number of the operation that marks the run complete
    std::vector<std::string> operationNames;
};

const CleanRun& Clean() {
    static const CleanRun clean = [] {
        CleanRun run;
        SampleUpdate update;
        run.before = update.Product();
        FaultyFiles files;
        EXPECT_EQ(update.Run(files), 1);
        EXPECT_TRUE(update.Succeeded());
        run.after = update.Product();
        run.operations = files.count;
        run.operationNames = files.operations;
        for (int i = 0; i < files.count; ++i)
            if (files.operations[i] == std::string("journal")) run.commitRecord = i + 1;
        return run;
    }();
    return clean;
}

TEST(JournalFaults, CleanRunChangesTheProductAndUndoPutsItBack) {
    const CleanRun& clean = Clean();
    ASSERT_NE(clean.before, clean.after);
    ASSERT_GT(clean.operations, 20);

    SampleUpdate update;
    FileOperations files;
    ASSERT_EQ(update.Run(files), 1);
    EXPECT_EQ(Differences(update.Product(), clean.after), "");
    EXPECT_TRUE(HasLastUpdate(update.target.c_str()));
    // The log names every file the update wrote, and how it ended.
    const std::string log = ReadFileBytes(update.target + "Mendor.log");
    for (const auto& entry : clean.after) {
        const auto old = clean.before.find(entry.first);
        if (entry.first.back() == '\\' || (old != clean.before.end() && old->second == entry.second))
            continue;
        const std::string path = update.target + entry.first;
        EXPECT_TRUE(log.find("書込み " + path) != std::string::npos ||
                    log.find("マスタ変換 " + path) != std::string::npos ||
                    log.find("設定 " + path) != std::string::npos)
            << entry.first;
    }
    EXPECT_NE(log.find("結果 更新完了"), std::string::npos);
    RestoreFailure failure;
    ASSERT_TRUE(UndoLastUpdate(files, update.target.c_str(), failure)) << failure.path.str();
    EXPECT_EQ(Differences(update.All(), clean.before), "");
    EXPECT_FALSE(HasLastUpdate(update.target.c_str()));
}

// A failing operation either ends the run, which puts everything back, or (in the steps that
// only report their problems) lets it complete: then undoing it gives the product as before.
TEST(JournalFaults, EveryFailingOperationLeavesThePreviousOrACompleteUpdate) {
    const CleanRun& clean = Clean();
    for (int n = 1; n <= clean.operations; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n));
        SampleUpdate update;
        FaultyFiles files;
        files.failAt = n;
        EXPECT_EQ(update.Run(files), 1);
        if (!update.Succeeded()) {
            EXPECT_EQ(Differences(update.All(), clean.before), "");
            continue;
        }
        FileOperations plain;
        RestoreFailure failure;
        if (HasLastUpdate(update.target.c_str())) {
            ASSERT_TRUE(UndoLastUpdate(plain, update.target.c_str(), failure));
        } else {
            // Only the step that puts the complete journal in place failed: the next start
            // finishes it.
            EXPECT_EQ(RecoverInterruptedRun(plain, update.target.c_str(), failure),
                      Recovery::Finished);
            ASSERT_TRUE(UndoLastUpdate(plain, update.target.c_str(), failure));
        }
        EXPECT_EQ(Differences(update.All(), clean.before), "");
    }
}

// A run killed at any operation is put back by the next start, or, once it was marked
// complete, is the complete update.
TEST(JournalFaults, RunKilledAtAnyOperationIsRecoveredByTheNextStart) {
    const CleanRun& clean = Clean();
    ASSERT_GT(clean.commitRecord, 0);
    for (int n = 1; n <= clean.operations; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n));
        SampleUpdate update;
        FaultyFiles files;
        files.failAt = n;
        files.crash = true;
        EXPECT_TRUE(EndsKilled([&] { update.Run(files); }));
        FileOperations plain;
        RestoreFailure failure;
        const Recovery recovery = RecoverInterruptedRun(plain, update.target.c_str(), failure);
        EXPECT_NE(recovery, Recovery::Failed) << failure.path.str();
        if (n > clean.commitRecord) {
            EXPECT_EQ(Differences(update.Product(), clean.after), "");
        } else {
            EXPECT_EQ(Differences(update.All(), clean.before), "");
        }
    }
}

// Recovery killed at any of its own operations finishes when it runs again.
TEST(JournalFaults, RecoveryKilledAtAnyOperationFinishesWhenRunAgain) {
    const CleanRun& clean = Clean();
    // A run killed just before it would be marked complete: everything is to be put back.
    const int crashAt = clean.commitRecord;
    int recoveryOperations = 0;
    for (int m = 1; m == 1 || m <= recoveryOperations; ++m) {
        SCOPED_TRACE("recovery operation " + std::to_string(m));
        SampleUpdate update;
        FaultyFiles files;
        files.failAt = crashAt;
        files.crash = true;
        EXPECT_TRUE(EndsKilled([&] { update.Run(files); }));
        FaultyFiles recovery;
        if (m > 1) {
            recovery.failAt = m - 1;
            recovery.crash = true;
        }
        RestoreFailure failure;
        EndsKilled([&] { RecoverInterruptedRun(recovery, update.target.c_str(), failure); });
        if (m == 1) recoveryOperations = recovery.count + 1;
        FileOperations plain;
        EXPECT_NE(RecoverInterruptedRun(plain, update.target.c_str(), failure), Recovery::Failed);
        EXPECT_EQ(Differences(update.All(), clean.before), "");
    }
}

// The next start after a crash tells the user, puts the product back, then updates it.
TEST(JournalFaults, NextRunAfterACrashRestoresTellsAndUpdates) {
    const CleanRun& clean = Clean();
    SampleUpdate update;
    FaultyFiles files;
    files.failAt = clean.commitRecord / 2;
    files.crash = true;
    EXPECT_TRUE(EndsKilled([&] { update.Run(files); }));
    FileOperations plain;
    EXPECT_EQ(update.Run(plain), 1);
    ASSERT_EQ(update.prompt.Texts(), (std::vector<std::string>{kMsgRecovered, kMsgSuccess}));
    EXPECT_EQ(Differences(update.Product(), clean.after), "");
}

// A restore that itself fails names the file and where its saved copy waits, keeps the journal,
// and the next start finishes putting the product back.
TEST(JournalFaults, FailedRestoreIsReportedAndFinishedByTheNextStart) {
    const CleanRun& clean = Clean();
    // Fail the second archive's extraction, then the first saved copy going back.
    int failAt = 0;
    for (int i = 0, extracts = 0; i < clean.operations && !failAt; ++i)
        if (clean.operationNames[i] == "extract" && ++extracts == 2) failAt = i + 1;
    ASSERT_GT(failAt, 0);
    SampleUpdate update;
    FaultyFiles files;
    files.failAt = failAt;
    files.failRestore = true;
    RunContext context;
    context.files = &files;
    LzhArchiveLibrary archive(nullptr);
    EXPECT_EQ(RunUpdate(update.record, update.updateFolder.c_str(), update.prompt, archive, context),
              1);
    EXPECT_EQ(context.outcome, RunOutcome::RestoreFailed);
    ASSERT_GE(update.prompt.asked.size(), 2u);
    const std::string& report = update.prompt.asked[update.prompt.asked.size() - 2].text;
    EXPECT_NE(report.find("mendor-journal\\run\\"), std::string::npos) << report;
    EXPECT_EQ(update.prompt.asked[update.prompt.asked.size() - 2].caption, kCaptionUpdateError);
    EXPECT_TRUE(FileExists(update.target + "mendor-journal\\run\\journal.txt"));

    FileOperations plain;
    RestoreFailure failure;
    EXPECT_EQ(RecoverInterruptedRun(plain, update.target.c_str(), failure), Recovery::Restored);
    EXPECT_EQ(Differences(update.All(), clean.before), "");
}

}  // namespace
