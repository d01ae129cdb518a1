// Every text the update run shows, written here in UTF-8 and converted to Shift-JIS, so that a
// wrong character in a message fails even where other tests compare against the same constant.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/engine_messages.h"

namespace {

// Converts UTF-8 to code page 932 (Shift-JIS) through UTF-16. When a conversion fails it returns a
// marker string rather than an empty one, so the failing assertion shows which step failed.
std::string ShiftJisFromUtf8(const char* utf8) {
    wchar_t wide[512] = {};
    // A length of -1 converts up to and including the terminator. A text longer than 511 UTF-16
    // units does not fit and also returns 0, so it shows as "<not UTF-8>".
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide, 512);
    if (n == 0) return "<not UTF-8>";
    char narrow[1024] = {};
    BOOL lost = FALSE;
    // lost is set when some character has no Shift-JIS form and a default character was put in its
    // place. That counts as a failure, so the constant cannot match by accident.
    if (!WideCharToMultiByte(932, 0, wide, -1, narrow, sizeof narrow, nullptr, &lost) || lost)
        return "<not Shift-JIS>";
    return narrow;
}

// The expected texts include their format specifiers (%d, %s, %I64u), so a changed placeholder in
// a constant fails here as well as a changed character.
TEST(EngineMessages, EveryTextAndCaptionAsTheUserReadsIt) {
    struct Case {
        const char* constant;
        const char* utf8;
    } cases[] = {
        {kCaptionConfirm, u8"確認"},
        {kCaptionError, u8"エラー"},
        {kCaptionUpdateError, u8"更新エラー"},
        {kMsgInsertDisk, u8"%d 枚目のｱｯﾌﾟﾃﾞｲﾄFDをｾｯﾄしてください。"},
        {kMsgCancelled, u8"ｱｯﾌﾟﾃﾞｲﾄを取消しました。"},
        {kMsgNoSystemName, u8"ｼｽﾃﾑ名称が取得できませんでした。"},
        {kMsgUpdateFailed, u8"%sの更新に失敗しました。"},
        {kMsgAttributeFailed, u8"%sの属性更新に失敗しました。"},
        {kMsgWrongFolder, u8"ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞが正しくないと思われます。"},
        {kMsgVersionRefused, u8"このバージョンへの更新はできません。"},
        {kMsgSizeConversionFailed, u8"材料ｻｲｽﾞ変換が正常に更新されませんでした。"},
        {kMsgTypeConversionFailed, u8"材料ﾀｲﾌﾟ変換が正常に更新されませんでした。"},
        {kMsgSuccess, u8"システムは正常に更新されました。"},
        {kMsgTooManyEntries,
         u8"info.txtのｲﾝｽﾄｰﾙﾌｧｲﾙが多すぎます(最大100個)。ｱｯﾌﾟﾃﾞｲﾄを中止しました。"},
        {kMsgDescriptionUnreadable,
         u8"info.txtを最後まで読み込めませんでした。ｱｯﾌﾟﾃﾞｲﾄを中止しました。"},
        {kMsgBadEntryLine,
         u8"info.txtの%d行目のﾃﾞｨｽｸ番号または種別が正しくありません。ｱｯﾌﾟﾃﾞｲﾄを中止しました。"},
        {kMsgRestoreFailed,
         u8"%sを更新前の状態に戻せませんでした。ｻﾎﾟｰﾄ窓口にご連絡ください。"},
        {kMsgRestoreFailedSaved,
         u8"%sを更新前の状態に戻せませんでした。更新前のﾌｧｲﾙは %s に保存されています。"
         u8"ｻﾎﾟｰﾄ窓口にご連絡ください。"},
        {kMsgRecovered,
         u8"前回のｱｯﾌﾟﾃﾞｲﾄが途中で終了していたため、製品を更新前の状態に戻しました。"},
        {kMsgFileInUse,
         u8"%sは他のﾌﾟﾛｸﾞﾗﾑが使用中のため更新できません。ﾌﾟﾛｸﾞﾗﾑを終了してから[再試行]を押してください。"},
        {kMsgNoSpace,
         u8"ﾃﾞｨｽｸの空き容量が足りません(必要 %I64u KB、空き %I64u KB)。ｱｯﾌﾟﾃﾞｲﾄを中止しました。"},
        {kMsgConfirmUndo, u8"更新前の状態に戻します。よろしいですか？"},
        {kMsgUndone, u8"更新前の状態に戻しました。"},
        {kMsgNothingToUndo, u8"前回の更新の記録が見つかりません。更新前の状態には戻せません。"},
        {kMsgRestoreFailedFiles,
         u8"次のﾌｧｲﾙを更新前の状態に戻せませんでした。ｻﾎﾟｰﾄ窓口にご連絡ください。"},
        {kMsgRestoreFailedFileSaved, u8"%s (更新前のﾌｧｲﾙは %s に保存されています)"},
        {kMsgAlreadyApplied,
         u8"このｱｯﾌﾟﾃﾞｲﾄは既に適用されています。元に戻すには、ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞの指定で"
         u8"「更新前に戻す」を選んでください。"},
        {kMsgAnotherRunning,
         u8"この製品は他のｱｯﾌﾟﾃﾞｲﾄが更新中です。終了するまで待ってから、もう一度実行してください。"},
        {kMsgUndoFinished,
         u8"前回の更新前に戻す処理が途中で終了していたため、続きを実行して製品を更新前の状態に戻しました。"},
        {kMsgUndoChangedFiles,
         u8"次のﾌｧｲﾙは更新の後に変更されています。更新前の状態に戻すと、これらの変更は製品から無くなります。"},
        {kMsgUndoChangedFilesAsk,
         u8"[はい]を押すと、変更後のﾌｧｲﾙを %s に保存してから更新前の状態に戻します。"
         u8"[いいえ]を押すと、何も変更せずに中止します。"},
        {kMsgUndoBlocked,
         u8"次のﾌｧｲﾙを更新前の状態に戻せないため、何も変更せずに中止しました。ｻﾎﾟｰﾄ窓口にご連絡ください。"},
        {kMsgUndoSavedCopyMissing, u8"%s (更新前のﾌｧｲﾙ %s がありません)"},
        {kMsgUndoFolderMissing, u8"%s (ﾌｫﾙﾀﾞがありません)"},
        {kMsgUndoKeepFailed, u8"%sを %s に保存できなかったため、何も変更せずに中止しました。"},
    };
    for (const Case& c : cases) {
        // Streaming c.utf8 prints the readable UTF-8 form of the failing case; the compared
        // strings are Shift-JIS bytes.
        EXPECT_EQ(std::string(c.constant), ShiftJisFromUtf8(c.utf8)) << c.utf8;
    }
}

}  // namespace
