// The same update a second time changes nothing and says so; once undone it may be applied
// again; an update that differs by one byte of its info.txt is another update.
#include "engine/applied_updates.h"

#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/tests/sample_update.h"
#include "engine/undo_update.h"
#include "engine/update_run.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

struct RunResult {
    int result;
    RunOutcome outcome;
    std::string lastMessage;
};

RunResult RunAgain(SampleUpdate& update) {
    RunContext context;
    FileOperations files;
    context.files = &files;
    LzhArchiveLibrary archive(nullptr);
    update.prompt.asked.clear();
    const int result =
        RunUpdate(update.record, update.updateFolder.c_str(), update.prompt, archive, context);
    return {result, context.outcome,
            update.prompt.asked.empty() ? std::string() : update.prompt.asked.back().text};
}

TEST(AppliedUpdates, SameUpdateAgainChangesNothingUntilItIsUndone) {
    SampleUpdate update;
    const TreeSnapshot installed = update.All();
    const RunResult first = RunAgain(update);
    ASSERT_EQ(first.lastMessage, kMsgSuccess);
    const TreeSnapshot updated = update.All();

    // Run again: nothing written, the journal of the first run kept, back to the folder step.
    const RunResult second = RunAgain(update);
    EXPECT_EQ(second.result, kRunBack);
    EXPECT_EQ(second.outcome, RunOutcome::AlreadyApplied);
    EXPECT_EQ(update.prompt.Texts(), std::vector<std::string>{kMsgAlreadyApplied});
    EXPECT_EQ(update.prompt.asked[0].caption, kCaptionConfirm);
    EXPECT_EQ(Differences(update.All(), updated), "");
    EXPECT_NE(ReadFileBytes(update.target + "Mendor.log").find("結果 適用済み"), std::string::npos);

    // Undone, the product forgets it: the update applies again as the first time.
    ScriptedPrompt user;
    EXPECT_EQ(UndoUpdate(update.record.m_strDestFolder, update.record.m_strSettingsFile, user),
              kRunClose);
    EXPECT_EQ(Differences(update.All(), installed), "");
    const RunResult third = RunAgain(update);
    EXPECT_EQ(third.outcome, RunOutcome::Updated);
    EXPECT_EQ(Differences(update.All(), updated), "");
}

// The record names updates by their info.txt: another one byte longer is another update, and
// both are remembered; a run that fails records nothing.
TEST(AppliedUpdates, RecordedOnlyWhenTheRunCompletes) {
    SampleUpdate update;
    const std::string info = update.updateFolder + "info.txt";
    const std::string firstInfo = ReadFileBytes(info);
    const std::vector<CString> firstIdentity = UpdateIdentities(info.c_str());
    ASSERT_EQ(firstIdentity.size(), 1u);
    EXPECT_EQ(firstIdentity[0].GetLength(), 9 + 64);  // "info.txt " and 64 hex digits

    // The first run fails in its last step: nothing is remembered.
    struct FailingRename : FileOperations {
        bool Allow(const char* operation, const CString& path) override {
            return std::string(operation) != "move" || path.str().find("temp.mst") == std::string::npos;
        }
    } failing;
    RunContext context;
    context.files = &failing;
    LzhArchiveLibrary archive(nullptr);
    RunUpdate(update.record, update.updateFolder.c_str(), update.prompt, archive, context);
    EXPECT_EQ(context.outcome, RunOutcome::WriteFailed);
    EXPECT_FALSE(IsApplied(update.target.c_str(), firstIdentity));
    EXPECT_FALSE(FileExists(AppliedUpdatesPath(update.target.c_str()).str()));

    EXPECT_EQ(RunAgain(update).outcome, RunOutcome::Updated);
    EXPECT_TRUE(IsApplied(update.target.c_str(), firstIdentity));
    ASSERT_TRUE(WriteFileBytes(info, firstInfo + "\r\n"));
    const std::vector<CString> secondIdentity = UpdateIdentities(info.c_str());
    EXPECT_FALSE(IsApplied(update.target.c_str(), secondIdentity));
    EXPECT_EQ(RunAgain(update).outcome, RunOutcome::Updated);
    EXPECT_TRUE(IsApplied(update.target.c_str(), secondIdentity));
    EXPECT_TRUE(IsApplied(update.target.c_str(), firstIdentity));
    ASSERT_TRUE(WriteFileBytes(info, firstInfo));
    EXPECT_EQ(RunAgain(update).outcome, RunOutcome::AlreadyApplied);
}

}  // namespace
