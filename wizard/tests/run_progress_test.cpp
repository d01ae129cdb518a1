// What the progress panel is given as the update run reports: the step's words, the file and
// its source, and the bar's share of the whole update.
#include "wizard/run_progress.h"

#include <gtest/gtest.h>

namespace {

TEST(RunProgress, BarMovesThroughEntriesAndWithinThemByBytes) {
    RunProgress progress;
    progress.Reset();
    EXPECT_EQ(progress.Read().permille, 0);
    EXPECT_STREQ(progress.Read().step, "準備中");

    progress.Entry(1, 4, UpdateStep::Extracting, "PROG", 2);
    ProgressView view = progress.Read();
    EXPECT_STREQ(view.step, "展開中");
    EXPECT_STREQ(view.file, "");
    EXPECT_STREQ(view.source, "2 枚目のディスクの PROG.lzh");
    EXPECT_EQ(view.permille, 250);

    // Decoding takes the first three quarters of the entry's part, moving the members into
    // place the last.
    progress.Bytes("VEMORA5.EXE", 500, 1000);
    view = progress.Read();
    EXPECT_STREQ(view.file, "VEMORA5.EXE");
    EXPECT_EQ(view.permille, 343);
    // A position past the archive's size (never reported) still stays within the entry.
    progress.Bytes("VEMORA5.EXE", 2000, 1000);
    EXPECT_EQ(progress.Read().permille, 437);

    progress.Entry(3, 4, UpdateStep::Copying, "README.TXT", 1);
    view = progress.Read();
    EXPECT_STREQ(view.step, "コピー中");
    EXPECT_STREQ(view.file, "README.TXT");
    EXPECT_STREQ(view.source, "1 枚目のディスクの README.TXT");
    EXPECT_EQ(view.permille, 750);

    // The steps after the entries: the bar is full, the voice files still named as written.
    progress.Step(UpdateStep::UpdatingSettings);
    progress.Bytes("VOICE00.WAV", 10, 100);
    view = progress.Read();
    EXPECT_STREQ(view.step, "設定の更新中");
    EXPECT_STREQ(view.file, "VOICE00.WAV");
    EXPECT_EQ(view.permille, 1000);
    progress.Step(UpdateStep::ConvertingMasters);
    EXPECT_STREQ(progress.Read().step, "マスタ変換中");

    progress.Reset();
    EXPECT_EQ(progress.Read().permille, 0);
    EXPECT_STREQ(progress.Read().file, "");
}

// The library's last step on an archive, moving every member from its temporary name into
// place, is shown as a step of its own and moves the bar through the rest of the entry.
TEST(RunProgress, MovingMembersIntoPlaceMovesTheBarToTheEntrysEnd) {
    RunProgress progress;
    progress.Reset();
    progress.Entry(2, 4, UpdateStep::Extracting, "DATA", 1);
    progress.Bytes("LAST.DAT", 900, 900);
    const struct {
        uint64_t placed, total;
        const char* file;
        int permille;
    } cases[] = {{0, 40, "A.DAT", 687}, {20, 40, "K.DAT", 718}, {40, 40, "Z.DAT", 750}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placed);
        progress.Placing(c.file, c.placed, c.total);
        const ProgressView view = progress.Read();
        EXPECT_STREQ(view.step, "ファイルの配置中");
        EXPECT_STREQ(view.file, c.file);
        EXPECT_STREQ(view.source, "1 枚目のディスクの DATA.lzh");
        EXPECT_EQ(view.permille, c.permille);
    }
    progress.Entry(3, 4, UpdateStep::Extracting, "HELP", 1);
    EXPECT_STREQ(progress.Read().step, "展開中");
}

// After a stop (or a failure), the panel says that the product is being put back, its bar
// moving by each file put back, and nothing of the step it was at; once the product is back and
// the run tells the outcome, it shows nothing at all.
TEST(RunProgress, PuttingBackAfterAStopMovesTheBarThenShowsNothing) {
    RunProgress progress;
    progress.Reset();
    EXPECT_TRUE(progress.Read().canStop);
    EXPECT_FALSE(progress.StopRequested());
    progress.Entry(4, 7, UpdateStep::Extracting, "DATA", 2);
    progress.Bytes("DATA.DAT", 400, 1000);
    progress.FileOperation("move");  // the run's own: not counted
    EXPECT_TRUE(progress.RequestStop());
    EXPECT_TRUE(progress.StopRequested());
    EXPECT_FALSE(progress.Read().canStop);
    EXPECT_FALSE(progress.RequestStop());

    progress.Restoring(4);
    ProgressView view = progress.Read();
    EXPECT_STREQ(view.step, "更新前に戻しています");
    EXPECT_STREQ(view.file, "");
    EXPECT_STREQ(view.source, "");
    EXPECT_EQ(view.permille, 0);
    EXPECT_TRUE(view.shown);
    const struct {
        const char* operation;
        int permille;
    } steps[] = {{"flush", 0}, {"move", 250}, {"journal", 250}, {"delete", 500},
                 {"rmdir", 750}, {"move folder", 999}, {"delete", 999}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.operation);
        progress.FileOperation(step.operation);
        EXPECT_EQ(progress.Read().permille, step.permille);
    }
    // Reports of the run's library or steps after the stop do not bring the old step back.
    progress.Bytes("DATA.DAT", 900, 1000);
    progress.Placing("DATA.DAT", 1, 2);
    progress.Step(UpdateStep::ConvertingMasters);
    EXPECT_STREQ(progress.Read().step, "更新前に戻しています");
    EXPECT_EQ(progress.Read().permille, 999);

    progress.Asking();  // ｱｯﾌﾟﾃﾞｲﾄを取消しました。
    EXPECT_FALSE(progress.Read().shown);

    progress.Reset();
    EXPECT_TRUE(progress.Read().shown);
    EXPECT_FALSE(progress.StopRequested());
}

// An undo asks first, then puts back: its question leaves the panel as it is; a run that can
// not be stopped (an undo) refuses the request.
TEST(RunProgress, UndoKeepsThePanelForItsQuestionAndCannotBeStopped) {
    RunProgress progress;
    progress.Reset("更新前に戻しています", false);
    EXPECT_FALSE(progress.RequestStop());
    EXPECT_FALSE(progress.StopRequested());
    progress.Restoring(2);
    progress.Asking();  // 更新前の状態に戻します。よろしいですか？
    EXPECT_TRUE(progress.Read().shown);
    progress.FileOperation("move");
    EXPECT_EQ(progress.Read().permille, 500);
    progress.Asking();  // 更新前の状態に戻しました。
    EXPECT_FALSE(progress.Read().shown);
}

}  // namespace
