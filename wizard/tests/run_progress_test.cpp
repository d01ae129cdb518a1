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

    progress.Bytes("VEMORA5.EXE", 500, 1000);
    view = progress.Read();
    EXPECT_STREQ(view.file, "VEMORA5.EXE");
    EXPECT_EQ(view.permille, 375);
    // A position past the archive's size (never reported) still stays within the entry.
    progress.Bytes("VEMORA5.EXE", 2000, 1000);
    EXPECT_EQ(progress.Read().permille, 500);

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

}  // namespace
