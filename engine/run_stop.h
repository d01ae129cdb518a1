#pragma once
// A run the user asks to stop (キャンセル on the progress, or closing the window) stops between
// two files: what it wrote is put back through its journal, as after any other stop, while the
// progress says so; then the user is told it was cancelled.
#include "engine/run_outcome.h"
#include "engine/update_journal.h"
#include "engine/update_progress.h"
#include "engine/user_prompt.h"
#include "framework/cstring.h"

// True when the progress (may be null) carries the user's request to stop.
bool StopRequested(UpdateProgress* progress);

// The records of the journal in journalFolder (the steps putting it back takes); 0 when none.
int JournalSteps(const CString& journalFolder);

// Tells the progress (may be null) that the run in targetFolder is being put back now, when its
// journal recorded anything.
void AnnounceRestoring(UpdateProgress* progress, const CString& targetFolder);

// Puts back what the run wrote and tells the user it was cancelled. Cancelled, or RestoreFailed
// when putting back failed (the user was told which file).
RunOutcome CancelRun(UpdateJournal& journal, const CString& targetFolder, UserPrompt& prompt,
                     UpdateProgress* progress);
