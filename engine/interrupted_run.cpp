#include "engine/interrupted_run.h"

#include <windows.h>

#include "engine/logging_prompt.h"
#include "engine/product_lock.h"
#include "engine/restore_report.h"
#include "engine/run_stop.h"
#include "engine/system_location.h"
#include "engine/update_journal.h"
#include "engine/update_log.h"
#include "engine/update_run.h"
#include "engine/win32_files.h"

namespace {

// The product's folder, quietly: a drive without a disk in it answers no rather than with the
// system's own message. True when it holds the journal of a run that never completed.
bool FindRunJournal(const CString& destFolder, const CString& settingsFileLine,
                    CString& targetFolder) {
    const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    SettingsLocation location;
    const bool found = LocateWithNameRule(destFolder, settingsFileLine, location);
    SetErrorMode(errorMode);
    targetFolder = location.targetFolder;
    return found && PathExists(RunJournalFolder(targetFolder));
}

}  // namespace

bool HasInterruptedRun(const CString& destFolder, const CString& settingsFileLine) {
    CString targetFolder;
    // The journal of a run that still holds the product is no interrupted run: that run goes
    // on, and this one is told so when it would update.
    return FindRunJournal(destFolder, settingsFileLine, targetFolder) &&
           !ProductLock(targetFolder).IsBusy();
}

int RecoverInterruptedProduct(const CString& destFolder, const CString& settingsFileLine,
                              UserPrompt& userPrompt, FileOperations& files,
                              UpdateProgress* progress) {
    CString targetFolder;
    if (!FindRunJournal(destFolder, settingsFileLine, targetFolder)) return kRunBack;
    const ProductLock lock(targetFolder);
    if (lock.IsBusy()) return kRunBack;
    UpdateLog log;
    LoggingPrompt prompt(userPrompt, log);
    log.SetFile(ProductLogPath(targetFolder));
    log.Line("開始 途中で終了した更新を戻す");
    log.Line("更新先 " + targetFolder);
    AnnounceRestoring(progress, targetFolder);
    const bool whole = RecoverAndReport(files, targetFolder, prompt, &log);
    log.Line(whole ? "結果 更新前に戻した" : "結果 復元失敗");
    return whole ? kRunBack : kRunClose;
}
