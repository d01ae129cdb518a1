// A run killed inside the extraction of a large member into a folder the update makes, at
// several points of the member and at each file operation around it: the next start puts the
// product back (the archive library's temporary file and the new folder go) and updates it.
#include <gtest/gtest.h>

#include "engine/engine_messages.h"
#include "engine/tests/engine_test_support.h"
#include "engine/tests/power_cut_files.h"
#include "engine/tests/sample_update.h"
#include "engine/update_journal.h"
#include "engine/update_run.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

// The product with prog.dat, updated by DATA.lzh (prog.dat) and BIG.lzh (big.dat, into new\).
struct LargeMemberRun : RunBench {
    LargeMemberRun() {
        record.m_strSettingsFile = "NULL";
        record.m_strSystemKeyword[11] = "Pro";
        WriteLines(target + "vemora1.ini", {"[SYSTEM]", "TITLE=製品"});
        WriteFileBytes(target + "prog.dat", "old program\n");
        for (const char* archive : {"DATA.lzh", "BIG.lzh"})
            CopyFileA((std::string(ENGINE_ARCHIVES) + archive).c_str(),
                      (updateFolder + archive).c_str(), FALSE);
        record.m_entries = {Entry(1, 1, "DATA"), Entry(1, 1, "BIG", "new\\")};
    }
    TreeSnapshot Product() const {
        TreeSnapshot tree = Snapshot(target);
        tree.erase("Mendor.log");
        return tree;
    }
    // Runs the update, killed at the given operation or block; false when no kill came.
    bool RunKilled(int operation, int block, int* operations = nullptr, int* blocks = nullptr) {
        PowerCutFiles files(target);
        files.cutAt = operation;
        CutInsideExtraction kill(files, block);
        LzhArchiveLibrary archive(nullptr, &kill);
        EndsKilled([&] { RunUpdate(record, updateFolder.c_str(), prompt, archive, files); });
        if (operations) *operations = files.count;
        if (blocks) *blocks = kill.reports;
        if (!files.WasCut()) return false;
        files.Restart(LostData::Nothing);
        return true;
    }
};

TEST(ExtractionKill, RunKilledInsideALargeMemberIsPutBackByTheNextStart) {
    int operations = 0, blocks = 0;
    {
        LargeMemberRun clean;
        EXPECT_FALSE(clean.RunKilled(0, 0, &operations, &blocks));
        ASSERT_EQ(clean.prompt.Texts(), std::vector<std::string>{kMsgSuccess});
    }
    ASSERT_GT(blocks, 6);
    const std::string big = ReadFileBytes(std::string(ENGINE_ARCHIVES) + "BIG\\big.dat");
    ASSERT_GT(big.size(), 2000000u);

    struct KillPoint {
        int operation, block;
    };
    std::vector<KillPoint> points;
    for (int b : {1, 2, blocks / 4, blocks / 2, blocks - 1, blocks}) points.push_back({0, b});
    for (int n = 1; n <= operations; ++n) points.push_back({n, 0});
    for (const KillPoint& point : points) {
        SCOPED_TRACE("operation " + std::to_string(point.operation) + ", block " +
                     std::to_string(point.block));
        LargeMemberRun run;
        const TreeSnapshot before = run.Product();
        ASSERT_TRUE(run.RunKilled(point.operation, point.block));
        FileOperations files;
        RestoreFailure failure;
        const Recovery recovery = RecoverInterruptedRun(files, run.target.c_str(), failure);
        EXPECT_NE(recovery, Recovery::Failed) << failure.path.str();
        if (recovery != Recovery::Finished) {
            EXPECT_EQ(Differences(run.Product(), before), "");
        }

        // The next start updates the product.
        run.prompt.asked.clear();
        LzhArchiveLibrary archive(nullptr);
        EXPECT_EQ(RunUpdate(run.record, run.updateFolder.c_str(), run.prompt, archive, files), 1);
        EXPECT_EQ(run.prompt.asked.back().text, kMsgSuccess);
        EXPECT_EQ(ReadFileBytes(run.target + "new\\big.dat"), big);
        EXPECT_EQ(ListFolder(run.target + "new"), std::vector<std::string>{"big.dat"});
    }
}

}  // namespace
