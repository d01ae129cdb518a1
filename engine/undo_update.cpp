#include "engine/undo_update.h"

#include <windows.h>

#include "engine/engine_messages.h"
#include "engine/restore_report.h"
#include "engine/system_location.h"
#include "engine/update_journal.h"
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

int UndoUpdate(const CString& destFolder, const CString& settingsFileLine, UserPrompt& prompt,
               FileOperations& files) {
    SettingsLocation location;
    if (!LocateWithNameRule(destFolder, settingsFileLine, location)) {
        Tell(prompt, kMsgWrongFolder, kCaptionError);
        return kRunBack;
    }
    const CString& targetFolder = location.targetFolder;
    // The last update's saved copies are the files as they were before it; a run cut short
    // since then must be put back first, or its own saved copies would later undo the undo.
    if (!RecoverAndReport(files, targetFolder, prompt)) return kRunClose;
    if (!HasLastUpdate(targetFolder)) {
        Tell(prompt, kMsgNothingToUndo, kCaptionError);
        return kRunBack;
    }
    if (prompt.Ask(kMsgConfirmUndo, kCaptionConfirm, MB_OKCANCEL) != IDOK) return kRunBack;

    CWaitCursor wait;
    RestoreFailure failure;
    if (!UndoLastUpdate(files, targetFolder, failure)) {
        ReportRestoreFailure(failure, prompt);
        return kRunClose;
    }
    Tell(prompt, kMsgUndone, kCaptionConfirm);
    return kRunClose;
}
