#pragma once
// The lines an unattended run writes to its log besides the engine's own messages.
// Narrow literals are Shift-JIS.

constexpr const char kLogSilentStart[] = "無人更新 製品ﾌｫﾙﾀﾞ \"%s\" 更新元 \"%s\"";
constexpr const char kLogExitCode[] = "無人更新 終了ｺｰﾄﾞ %d";
constexpr const char kLogUnknownOption[] = "ｺﾏﾝﾄﾞﾗｲﾝの誤り: 不明なｵﾌﾟｼｮﾝ \"%s\"";
constexpr const char kLogMissingValue[] = "ｺﾏﾝﾄﾞﾗｲﾝの誤り: ｵﾌﾟｼｮﾝ \"%s\" に値がありません";
constexpr const char kLogRepeatedOption[] = "ｺﾏﾝﾄﾞﾗｲﾝの誤り: ｵﾌﾟｼｮﾝ \"%s\" が重複しています";
constexpr const char kLogNoDescription[] = "%sが開けません。更新元ﾌｫﾙﾀﾞが正しくありません";
constexpr const char kLogBusy[] = "別の更新が %s を更新中のため終了しました";
constexpr const char kLogDiskMissing[] = "ﾃﾞｨｽｸ%d の %s が %s にも %s にもありません";
constexpr const char kLogDiskFolder[] = "ﾃﾞｨｽｸ%d は %s";
constexpr const char kLogLogUnwritable[] = "ﾛｸﾞﾌｧｲﾙ %s に書き込めないため、ここに記録します";
constexpr const char kLogNoScreen[] =
    "画面を表示できないため終了しました。無人で更新するときは /silent を指定します。";
