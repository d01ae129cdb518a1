// Undoing the last update through the engine: asked, done and told; declined, refused or failed
// without harm; a run cut short since the update put back first.
#include "engine/undo_update.h"

#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/tests/sample_update.h"
#include "engine/update_journal.h"
#include "engine/update_run.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

// Refuses the first saved copy moved back into the product.
// The first saved copy cannot go back the first time (no later step of the undo puts its
// file back another way).
class FirstMoveFails : public FileOperations {
  protected:
    bool Allow(const char* operation, const CString& path) override {
        const std::string name = path.str();
        const bool firstCopy = name.size() >= 6 && name.compare(name.size() - 6, 6, "\\1.sav") == 0;
        return std::string(operation) != "move" || !firstCopy || moved++ > 0;
    }

  private:
    int moved = 0;
};

using UpdatedProduct = UpdatedSample;

TEST(UndoUpdate, ConfirmedUndoPutsTheProductBackAndRemovesTheJournal) {
    UpdatedProduct product;
    ASSERT_NE(product.before, product.after);
    // Located as the update locates the product: without the trailing backslash too.
    product.record.m_strDestFolder = product.target.substr(0, product.target.size() - 1).c_str();
    EXPECT_TRUE(product.CanUndo());

    FileOperations files;
    EXPECT_EQ(product.Undo(files), kRunClose);
    EXPECT_EQ(product.user.Texts(), (std::vector<std::string>{kMsgConfirmUndo, kMsgUndone}));
    EXPECT_EQ(product.user.asked[0].buttons, static_cast<unsigned>(MB_OKCANCEL));
    EXPECT_EQ(product.user.asked[0].caption, kCaptionConfirm);
    EXPECT_EQ(Differences(product.All(), product.before), "");
    EXPECT_FALSE(product.CanUndo());
    // The log tells the undo after the update: each file put back, the messages, the outcome.
    const std::string log = ReadFileBytes(product.target + "Mendor.log");
    const size_t undo = log.find("開始 更新前に戻す");
    ASSERT_NE(undo, std::string::npos) << log;
    for (const std::string& line :
         {"復元 " + product.target + "VEMORA5.EXE", "削除 " + product.target + "README.TXT",
          "フォルダ削除 " + product.target + "DATA", std::string(kMsgConfirmUndo),
          std::string(kMsgUndone), std::string("結果 更新前に戻した")})
        EXPECT_NE(log.find(line, undo), std::string::npos) << line;
}

// Declining the confirmation, a folder without a product and a product without a complete
// update each change nothing and go back to the folder step.
TEST(UndoUpdate, NothingChangesWhenDeclinedOrNothingToUndo) {
    const struct {
        const char* what;
        bool update;
        std::string folder;  // "" for the product's
        std::vector<std::string> messages;
    } cases[] = {
        {"declined", true, "", {kMsgConfirmUndo}},
        {"no product there", true, "Z:\\no-such-folder\\", {kMsgWrongFolder}},
        {"never updated", false, "", {kMsgNothingToUndo}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SampleUpdate sample;
        if (c.update) {
            FileOperations files;
            ASSERT_EQ(sample.Run(files), kRunClose);
        }
        if (!c.folder.empty()) sample.record.m_strDestFolder = c.folder.c_str();
        const TreeSnapshot unchanged = sample.All();
        EXPECT_EQ(CanUndoLastUpdate(sample.record.m_strDestFolder, sample.record.m_strSettingsFile),
                  c.update && c.folder.empty());
        ScriptedPrompt user;
        user.answers = {IDCANCEL};
        FileOperations files;
        EXPECT_EQ(
            UndoUpdate(sample.record.m_strDestFolder, sample.record.m_strSettingsFile, user, files),
            kRunBack);
        EXPECT_EQ(user.Texts(), c.messages);
        EXPECT_EQ(Differences(sample.All(), unchanged), "");
    }
}

// A step of the undo that fails is reported with the file and its saved copy; the journal stays
// as the undo's, and the next start (here the next undo) finishes the job and says so.
TEST(UndoUpdate, FailedStepIsReportedAndTheNextUndoFinishes) {
    UpdatedProduct product;
    FirstMoveFails failing;
    EXPECT_EQ(product.Undo(failing), kRunClose);
    ASSERT_EQ(product.user.asked.size(), 2u);
    EXPECT_EQ(product.user.asked[1].caption, kCaptionUpdateError);
    EXPECT_NE(product.user.asked[1].text.find("mendor-journal\\undo\\"), std::string::npos)
        << product.user.asked[1].text;
    EXPECT_NE(product.user.asked[1].text, kMsgUndone);

    FileOperations files;
    product.user.asked.clear();
    EXPECT_EQ(product.Undo(files), kRunClose);
    EXPECT_EQ(product.user.Texts(), (std::vector<std::string>{kMsgUndoFinished}));
    EXPECT_EQ(Differences(product.All(), product.before), "");
}

// A second update killed part way: its own changes are put back first (the user is told), then
// the first update is undone, so the product is as it was before both.
TEST(UndoUpdate, RunCutShortSinceIsPutBackBeforeTheUndo) {
    UpdatedProduct product;
    // Another update (the same one again changes nothing), killed part way.
    const std::string info = product.updateFolder + "info.txt";
    ASSERT_TRUE(WriteFileBytes(info, ReadFileBytes(info) + "\r\n"));
    FaultyFiles killed;
    killed.failAt = 12;
    killed.crash = true;
    EXPECT_TRUE(EndsKilled([&] { product.Run(killed); }));
    ASSERT_TRUE(FileExists(RunJournalFolder(product.target.c_str()).str()));

    FileOperations files;
    EXPECT_EQ(product.Undo(files), kRunClose);
    EXPECT_EQ(product.user.Texts(),
              (std::vector<std::string>{kMsgRecovered, kMsgConfirmUndo, kMsgUndone}));
    EXPECT_EQ(Differences(product.All(), product.before), "");
}

}  // namespace
