#include "engine/restore_report.h"

#include "engine/engine_messages.h"

bool RestoreAndReport(UpdateJournal& journal, UserPrompt& prompt) {
    RestoreFailure failure;
    if (journal.Restore(failure)) return true;
    ReportRestoreFailure(failure, prompt);
    return false;
}

void ReportRestoreFailure(const RestoreFailure& failure, UserPrompt& prompt) {
    const CString text =
        failure.savedCopy.IsEmpty()
            ? FormatString(kMsgRestoreFailed, failure.path.c_str())
            : FormatString(kMsgRestoreFailedSaved, failure.path.c_str(), failure.savedCopy.c_str());
    Tell(prompt, text, kCaptionUpdateError);
}

bool RecoverAndReport(FileOperations& files, const CString& targetFolder, UserPrompt& prompt,
                      UpdateLog* log) {
    RestoreFailure failure;
    switch (RecoverInterruptedRun(files, targetFolder, failure, log)) {
        case Recovery::Restored:
            Tell(prompt, kMsgRecovered, kCaptionConfirm);
            return true;
        case Recovery::Failed:
            ReportRestoreFailure(failure, prompt);
            return false;
        case Recovery::None:
        case Recovery::Finished:
            break;
    }
    return true;
}
