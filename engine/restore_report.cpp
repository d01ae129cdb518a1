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
