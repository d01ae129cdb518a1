#pragma once
// Putting the product back after a run that did not complete, and telling the user when that
// itself fails (which file, and where its saved copy waits).
#include "engine/update_journal.h"
#include "engine/user_prompt.h"

// Restores everything the run changed. False when a step failed; the user was told.
bool RestoreAndReport(UpdateJournal& journal, UserPrompt& prompt);

// Finishes an undo that was cut short, puts back a run of an update that was cut short before
// (killed, or the power failed) and tells the user that it did; the restore steps go to the
// log, when given. False when that failed or another run holds the product; the user was told.
// What was found, in *recovery when given.
bool RecoverAndReport(FileOperations& files, const CString& targetFolder, UserPrompt& prompt,
                      UpdateLog* log = nullptr, Recovery* recovery = nullptr);

// Tells the user that restoring failed at this step.
void ReportRestoreFailure(const RestoreFailure& failure, UserPrompt& prompt);
