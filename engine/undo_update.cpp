#include "engine/undo_update.h"

#include <windows.h>

#include "engine/engine_messages.h"
#include "engine/logging_prompt.h"
#include "engine/restore_report.h"
#include "engine/system_location.h"
#include "engine/update_journal.h"
#include "engine/update_log.h"
#include "engine/update_run.h"
#include "framework/window.h"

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
    log.SetFile(ProductLogPath(targetFolder));
    log.Line("更新先 " + targetFolder);
    // The last update's saved copies are the files as they were before it; a run cut short
    // since then must be put back first, or its own saved copies would later undo the undo.
    if (!RecoverAndReport(files, targetFolder, prompt, &log)) return finish("復元失敗", kRunClose);
    if (!HasLastUpdate(targetFolder)) {
        Tell(prompt, kMsgNothingToUndo, kCaptionError);
        return finish("戻せる更新なし", kRunBack);
    }
    if (prompt.Ask(kMsgConfirmUndo, kCaptionConfirm, MB_OKCANCEL) != IDOK)
        return finish("取消", kRunBack);

    CWaitCursor wait;
    RestoreFailure failure;
    if (!UndoLastUpdate(files, targetFolder, failure, &log)) {
        ReportRestoreFailure(failure, prompt);
        return finish("復元失敗", kRunClose);
    }
    Tell(prompt, kMsgUndone, kCaptionConfirm);
    return finish("更新前に戻した", kRunClose);
}
