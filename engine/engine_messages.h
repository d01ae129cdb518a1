/*
 * Holds the fixed texts the update engine shows, as constexpr character arrays. Those with %
 * fields are format strings the caller fills, such as kMsgUpdateFailed through FormatString in
 * digitizer_settings.cpp; the arguments must match each field in type and order, since
 * printf-style formatting cannot check them.
 */
#pragma once
// Every text the update engine shows the user, with its caption. Narrow literals are Shift-JIS.

constexpr const char kCaptionConfirm[] = "確認";
constexpr const char kCaptionError[] = "エラー";
constexpr const char kCaptionUpdateError[] = "更新エラー";
// %d takes an int disk number.
constexpr const char kMsgInsertDisk[] = "%d 枚目のｱｯﾌﾟﾃﾞｲﾄFDをｾｯﾄしてください。";
constexpr const char kMsgCancelled[] = "ｱｯﾌﾟﾃﾞｲﾄを取消しました。";
constexpr const char kMsgNoSystemName[] = "ｼｽﾃﾑ名称が取得できませんでした。";
// One %s, a file or archive path; digitizer_settings.cpp uses it for failed settings writes,
// listings and extractions.
constexpr const char kMsgUpdateFailed[] = "%sの更新に失敗しました。";
constexpr const char kMsgAttributeFailed[] = "%sの属性更新に失敗しました。";
constexpr const char kMsgWrongFolder[] = "ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞが正しくないと思われます。";
constexpr const char kMsgVersionRefused[] = "このバージョンへの更新はできません。";
constexpr const char kMsgSizeConversionFailed[] = "材料ｻｲｽﾞ変換が正常に更新されませんでした。";
constexpr const char kMsgTypeConversionFailed[] = "材料ﾀｲﾌﾟ変換が正常に更新されませんでした。";
constexpr const char kMsgSuccess[] = "システムは正常に更新されました。";
constexpr const char kMsgTooManyEntries[] =
    "info.txtのｲﾝｽﾄｰﾙﾌｧｲﾙが多すぎます(最大100個)。ｱｯﾌﾟﾃﾞｲﾄを中止しました。";
constexpr const char kMsgDescriptionUnreadable[] =
    "info.txtを最後まで読み込めませんでした。ｱｯﾌﾟﾃﾞｲﾄを中止しました。";
// %d takes the line number of info.txt as an int.
constexpr const char kMsgBadEntryLine[] =
    "info.txtの%d行目のﾃﾞｨｽｸ番号または種別が正しくありません。ｱｯﾌﾟﾃﾞｲﾄを中止しました。";
constexpr const char kMsgRestoreFailed[] =
    "%sを更新前の状態に戻せませんでした。ｻﾎﾟｰﾄ窓口にご連絡ください。";
// Two %s fields, filled in the order they appear.
constexpr const char kMsgRestoreFailedSaved[] =
    "%sを更新前の状態に戻せませんでした。更新前のﾌｧｲﾙは %s に保存されています。"
    "ｻﾎﾟｰﾄ窓口にご連絡ください。";
constexpr const char kMsgRecovered[] =
    "前回のｱｯﾌﾟﾃﾞｲﾄが途中で終了していたため、製品を更新前の状態に戻しました。";
constexpr const char kMsgFileInUse[] =
    "%sは他のﾌﾟﾛｸﾞﾗﾑが使用中のため更新できません。ﾌﾟﾛｸﾞﾗﾑを終了してから[再試行]を押してください。";
// %I64u is the Microsoft C runtime's form for 64-bit unsigned values; both arguments must be
// 64-bit, or the fields after them read the wrong bytes.
constexpr const char kMsgNoSpace[] =
    "ﾃﾞｨｽｸの空き容量が足りません(必要 %I64u KB、空き %I64u KB)。ｱｯﾌﾟﾃﾞｲﾄを中止しました。";
constexpr const char kMsgConfirmUndo[] = "更新前の状態に戻します。よろしいですか？";
constexpr const char kMsgUndone[] = "更新前の状態に戻しました。";
constexpr const char kMsgNothingToUndo[] =
    "前回の更新の記録が見つかりません。更新前の状態には戻せません。";
constexpr const char kMsgRestoreFailedFiles[] =
    "次のﾌｧｲﾙを更新前の状態に戻せませんでした。ｻﾎﾟｰﾄ窓口にご連絡ください。";
// Two %s fields, filled in order; it has no caption or lead text of its own.
constexpr const char kMsgRestoreFailedFileSaved[] = "%s (更新前のﾌｧｲﾙは %s に保存されています)";
constexpr const char kMsgAlreadyApplied[] =
    "このｱｯﾌﾟﾃﾞｲﾄは既に適用されています。元に戻すには、ｲﾝｽﾄｰﾙ先ﾌｫﾙﾀﾞの指定で"
    "「更新前に戻す」を選んでください。";
constexpr const char kMsgAnotherRunning[] =
    "この製品は他のｱｯﾌﾟﾃﾞｲﾄが更新中です。終了するまで待ってから、もう一度実行してください。";
constexpr const char kMsgUndoFinished[] =
    "前回の更新前に戻す処理が途中で終了していたため、続きを実行して製品を更新前の状態に戻しました。";
constexpr const char kMsgUndoChangedFiles[] =
    "次のﾌｧｲﾙは更新の後に変更されています。更新前の状態に戻すと、これらの変更は製品から無くなります。";
// One %s field.
constexpr const char kMsgUndoChangedFilesAsk[] =
    "[はい]を押すと、変更後のﾌｧｲﾙを %s に保存してから更新前の状態に戻します。"
    "[いいえ]を押すと、何も変更せずに中止します。";
constexpr const char kMsgUndoBlocked[] =
    "次のﾌｧｲﾙを更新前の状態に戻せないため、何も変更せずに中止しました。ｻﾎﾟｰﾄ窓口にご連絡ください。";
// Two %s fields, filled in order.
constexpr const char kMsgUndoSavedCopyMissing[] = "%s (更新前のﾌｧｲﾙ %s がありません)";
constexpr const char kMsgUndoFolderMissing[] = "%s (ﾌｫﾙﾀﾞがありません)";
// Two %s fields, filled in order.
constexpr const char kMsgUndoKeepFailed[] =
    "%sを %s に保存できなかったため、何も変更せずに中止しました。";
// The update set's manifest (MENDOR.SET).
constexpr const char kMsgSetFileDamaged[] =
    "%sが壊れているか、このｱｯﾌﾟﾃﾞｲﾄのﾌｧｲﾙではありません。ｱｯﾌﾟﾃﾞｲﾄを中止しました。";
// One %s field, like kMsgSetFileDamaged above it.
constexpr const char kMsgSetManifestRefused[] =
    "%sを読み込めません。ｱｯﾌﾟﾃﾞｲﾄを中止しました。";
constexpr const char kMsgDiskOfOtherSet[] =
    "ｾｯﾄされたﾃﾞｨｽｸは別のｱｯﾌﾟﾃﾞｲﾄのものです。";
constexpr const char kMsgDiskWithoutManifest[] =
    "ｾｯﾄされたﾃﾞｨｽｸにはMENDOR.SETがありません。このｱｯﾌﾟﾃﾞｲﾄのﾃﾞｨｽｸではありません。";
constexpr const char kMsgConfirmCancel[] =
    "ｱｯﾌﾟﾃﾞｲﾄを取消して、製品を更新前の状態に戻します。よろしいですか？";
