/*
 * Restores a run's journal, or recovers an interrupted run, and turns any failure into one message
 * for the user. That message is either a busy product, one failed file, or a list of failed files
 * with where each saved copy waits.
 */
#include "engine/restore_report.h"

#include "engine/engine_messages.h"

bool RestoreAndReport(UpdateJournal& journal, UserPrompt& prompt) {
    RestoreFailure failure;
    if (journal.Restore(failure)) return true;
    ReportRestoreFailure(failure, prompt);
    return false;
}

namespace {

// One line of the failure list: the bare path when no saved copy was kept, else the path formatted
// with its saved copy.
CString FailedFileLine(const CString& path, const CString& savedCopy) {
    return savedCopy.IsEmpty()
               ? path
               : FormatString(kMsgRestoreFailedFileSaved, path.c_str(), savedCopy.c_str());
}

}  // namespace

void ReportRestoreFailure(const RestoreFailure& failure, UserPrompt& prompt) {
    if (failure.busy) {
        Tell(prompt, kMsgAnotherRunning, kCaptionError);
        return;
    }
    // more holds further failed files as path and saved-copy pairs. With four entries, the loop
    // adds lines for (0,1) and (2,3) after the line for failure.path itself.
    if (!failure.more.empty()) {
        // Every file not put back, one a line.
        CString text = CString(kMsgRestoreFailedFiles) + "\n" +
                       FailedFileLine(failure.path, failure.savedCopy);
        for (size_t i = 0; i + 1 < failure.more.size(); i += 2)
            text += "\n" + FailedFileLine(failure.more[i], failure.more[i + 1]);
        Tell(prompt, text, kCaptionUpdateError);
        return;
    }
    const CString text =
        failure.savedCopy.IsEmpty()
            ? FormatString(kMsgRestoreFailed, failure.path.c_str())
            : FormatString(kMsgRestoreFailedSaved, failure.path.c_str(), failure.savedCopy.c_str());
    Tell(prompt, text, kCaptionUpdateError);
}

bool RecoverAndReport(FileOperations& files, const CString& targetFolder, UserPrompt& prompt,
                      UpdateLog* log, Recovery* recovery) {
    RestoreFailure failure;
    const Recovery found = RecoverInterruptedRun(files, targetFolder, failure, log);
    if (recovery) *recovery = found;
    // None and Finished fall through to true without telling the user anything. Busy and Failed
    // both go to ReportRestoreFailure, which picks its message from failure's fields.
    switch (found) {
        case Recovery::Restored:
            Tell(prompt, kMsgRecovered, kCaptionConfirm);
            return true;
        case Recovery::UndoFinished:
            Tell(prompt, kMsgUndoFinished, kCaptionConfirm);
            return true;
        case Recovery::Busy:
        case Recovery::Failed:
            ReportRestoreFailure(failure, prompt);
            return false;
        case Recovery::None:
        case Recovery::Finished:
            break;
    }
    return true;
}
