// The sample update with the power failing at each of its file operations and at each block
// the archive library writes, losing every byte not flushed (as zeros, or as the data last
// flushed), or killed at each block: after recovery at the next start the product is byte for byte as before the run,
// or, once the run was marked complete, as the update makes it.
#include <gtest/gtest.h>

#include "engine/tests/power_cut_files.h"
#include "engine/tests/sample_update.h"
#include "engine/update_journal.h"
#include "engine/update_progress.h"

using namespace testing_support;
using namespace engine_testing;

namespace {

struct CleanRun {
    TreeSnapshot before, after;
    int operations = 0;
    int commitRecord = 0;  // the operation that writes the record marking the run complete
    int blocks = 0;        // blocks the archive library reports
};

const CleanRun& Clean() {
    static const CleanRun clean = [] {
        CleanRun run;
        SampleUpdate update;
        run.before = update.All();
        PowerCutFiles files(update.target);
        CutInsideExtraction counting(files, 0);
        update.progress = &counting;
        EXPECT_EQ(update.Run(files), 1);
        EXPECT_TRUE(update.Succeeded());
        run.after = update.Product();
        run.operations = files.count;
        run.blocks = counting.reports;
        for (int i = 0; i < files.count; ++i)
            if (files.operations[i] == "journal") run.commitRecord = i + 1;
        return run;
    }();
    return clean;
}

struct CutPoint {
    int operation;  // the power fails before this file operation, or
    int block;      // just after the archive library wrote this block
    LostData lost;
};

// Every operation and block with the power failing both ways; every block also with the process
// killed (nothing lost), which a kill at the file operations cannot reach.
std::vector<CutPoint> EveryCutPoint(const CleanRun& clean) {
    std::vector<CutPoint> points;
    for (LostData lost : {LostData::Zeros, LostData::LastFlushed}) {
        for (int n = 1; n <= clean.operations; ++n) points.push_back({n, 0, lost});
        for (int b = 1; b <= clean.blocks; ++b) points.push_back({0, b, lost});
    }
    for (int b = 1; b <= clean.blocks; ++b) points.push_back({0, b, LostData::Nothing});
    return points;
}

const char* LostName(LostData lost) {
    switch (lost) {
    case LostData::Zeros: return ", zeros";
    case LostData::LastFlushed: return ", last flushed";
    case LostData::Nothing: return ", killed";
    }
    return "";
}

TEST(PowerCut, ProductIsAsBeforeOrAsUpdatedWhereverThePowerFails) {
    const CleanRun& clean = Clean();
    ASSERT_GT(clean.commitRecord, 0);
    ASSERT_GT(clean.blocks, 0);
    for (const CutPoint& point : EveryCutPoint(clean)) {
        SCOPED_TRACE("operation " + std::to_string(point.operation) + ", block " +
                     std::to_string(point.block) + LostName(point.lost));
        SampleUpdate update;
        PowerCutFiles files(update.target);
        files.cutAt = point.operation;
        CutInsideExtraction inside(files, point.block);
        update.progress = &inside;
        EndsKilled([&] { update.Run(files); });
        ASSERT_TRUE(files.WasCut());
        files.Restart(point.lost);

        FileOperations plain;
        RestoreFailure failure;
        EXPECT_NE(RecoverInterruptedRun(plain, update.target.c_str(), failure), Recovery::Failed)
            << failure.path.str();
        if (point.operation > clean.commitRecord) {
            EXPECT_EQ(Differences(update.Product(), clean.after), "");
        } else {
            EXPECT_EQ(Differences(update.All(), clean.before), "");
        }
    }
}

}  // namespace
