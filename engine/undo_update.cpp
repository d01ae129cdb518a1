#include "engine/undo_update.h"

#include <windows.h>

#include "engine/engine_messages.h"
#include "engine/logging_prompt.h"
#include "engine/product_lock.h"
#include "engine/restore_report.h"
#include "engine/system_location.h"
#include "engine/update_journal.h"
#include "engine/update_log.h"
#include "engine/update_run.h"
#include "engine/write_checks.h"
#include "framework/window.h"

namespace {

// The text with one line for each of the lines given.
CString WithLines(const char* head, const std::vector<CString>& lines) {
    CString text = head;
    for (const CString& line : lines) text += "\n" + line;
    return text;
}

}  // namespace

bool CanUndoLastUpdate(const CString& destFolder, const CString& settingsFileLine) {
    // Asked as the user types or browses: a drive without a disk in it answers no, silently,
    // rather than with the system's own message.
    const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    SettingsLocation location;
    const bool can = LocateWithNameRule(destFolder, settingsFileLine, location) &&
                     HasLastUpdate(location.targetFolder);
    SetErrorMode(errorMode);
    return can;
}

int UndoUpdate(const CString& destFolder, const CString& settingsFileLine, UserPrompt& prompt) {
    FileOperations files;
    return UndoUpdate(destFolder, settingsFileLine, prompt, files);
}

int UndoUpdate(const CString& destFolder, const CString& settingsFileLine, UserPrompt& userPrompt,
               FileOperations& files) {
    UpdateLog log;
    LoggingPrompt prompt(userPrompt, log);
    log.Line("開始 更新前に戻す");
    const auto finish = [&log](const char* outcome, int result) {
        log.Line(FormatString("結果 %s", outcome));
        return result;
    };
    SettingsLocation location;
    if (!LocateWithNameRule(destFolder, settingsFileLine, location)) {
        Tell(prompt, kMsgWrongFolder, kCaptionError);
        return finish("製品なし", kRunBack);
    }
    const CString& targetFolder = location.targetFolder;
    // Held until the undo ends: no other run reads or writes the journal meanwhile.
    const ProductLock lock(targetFolder);
    log.SetFile(ProductLogPath(targetFolder));
    log.Line("更新先 " + targetFolder);
    if (lock.IsBusy()) {
        Tell(prompt, kMsgAnotherRunning, kCaptionError);
        return finish("他の更新が実行中", kRunBack);
    }
    // The last update's saved copies are the files as they were before it; a run cut short
    // since then must be put back first, or its own saved copies would later undo the undo.
    Recovery recovery = Recovery::None;
    if (!RecoverAndReport(files, targetFolder, prompt, &log, &recovery))
        return finish("復元失敗", kRunClose);
    // An undo cut short before was the one asked for again: finished now, and told.
    if (recovery == Recovery::UndoFinished) return finish("更新前に戻した", kRunClose);
    if (!HasLastUpdate(targetFolder)) {
        Tell(prompt, kMsgNothingToUndo, kCaptionError);
        return finish("戻せる更新なし", kRunBack);
    }
    if (prompt.Ask(kMsgConfirmUndo, kCaptionConfirm, MB_OKCANCEL) != IDOK)
        return finish("取消", kRunBack);

    // Every step is checked before the first one is done: an undo that cannot finish does not
    // begin.
    const std::vector<CString> obstacles = UndoObstacles(targetFolder);
    if (!obstacles.empty()) {
        Tell(prompt, WithLines(kMsgUndoBlocked, obstacles), kCaptionError);
        return finish("戻せないﾌｧｲﾙあり 中止", kRunBack);
    }
    if (!AskWhileInUse(FilesToUndo(targetFolder), prompt, &log))
        return finish("使用中のファイル 中止", kRunBack);
    // The user's work since the update is never dropped without a word: the files changed since
    // are named, and kept aside when the user goes on.
    const std::vector<CString> changed = ChangedSinceLastUpdate(targetFolder);
    if (!changed.empty()) {
        const CString kept = NewKeptFolder(targetFolder);
        const CString text = WithLines(kMsgUndoChangedFiles, changed) + "\n" +
                             FormatString(kMsgUndoChangedFilesAsk, kept.c_str());
        if (prompt.Ask(text, kCaptionConfirm, MB_YESNO) != IDYES)
            return finish("変更されたﾌｧｲﾙあり 中止", kRunBack);
        CString failed;
        if (!KeepAside(files, targetFolder, changed, kept, failed)) {
            Tell(prompt, FormatString(kMsgUndoKeepFailed, failed.c_str(), kept.c_str()),
                 kCaptionError);
            return finish("保存失敗 中止", kRunBack);
        }
        for (const CString& path : changed) log.Line("保存 " + path + " → " + kept);
    }

    CWaitCursor wait;
    RestoreFailure failure;
    if (!UndoLastUpdate(files, targetFolder, failure, &log)) {
        ReportRestoreFailure(failure, prompt);
        return finish("復元失敗", kRunClose);
    }
    Tell(prompt, kMsgUndone, kCaptionConfirm);
    return finish("更新前に戻した", kRunClose);
}
