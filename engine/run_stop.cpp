/*
 * Helpers for a run that stops: the journal's record count sizes the restore shown on the
 * progress, and cancelling restores first, then tells the user.
 */
#include "engine/run_stop.h"

#include <cstdio>

#include "engine/engine_messages.h"
#include "engine/restore_report.h"

bool StopRequested(UpdateProgress* progress) { return progress && progress->StopRequested(); }

int JournalSteps(const CString& journalFolder) {
    std::FILE* file = std::fopen(journalFolder + "journal.txt", "rb");
    if (!file) return 0;
    int lines = 0;
    char buffer[4096];
    size_t read;
    // Counts newline bytes in 4096-byte chunks, so each record is one line of journal.txt; a
    // missing file gives 0.
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (size_t i = 0; i < read; ++i) lines += buffer[i] == '\n';
    }
    std::fclose(file);
    return lines;
}

void AnnounceRestoring(UpdateProgress* progress, const CString& targetFolder) {
    if (progress) progress->Restoring(JournalSteps(RunJournalFolder(targetFolder)));
}

RunOutcome CancelRun(UpdateJournal& journal, const CString& targetFolder, UserPrompt& prompt,
                     UpdateProgress* progress) {
    AnnounceRestoring(progress, targetFolder);
    const bool restored = RestoreAndReport(journal, prompt);
    // Cancelled is told even when restoring failed, after the failure message; only the outcome
    // returned differs.
    Tell(prompt, kMsgCancelled, kCaptionConfirm);
    return restored ? RunOutcome::Cancelled : RunOutcome::RestoreFailed;
}
