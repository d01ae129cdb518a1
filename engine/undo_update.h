#pragma once
// Undoing the last update: the product put back as it was before the last update that
// completed, from the journal that update kept, instead of running the update on the disk.
#include "engine/file_operations.h"
#include "engine/user_prompt.h"
#include "framework/cstring.h"

// True when the product in destFolder, located as the update locates it (settingsFileLine is
// the settings file line of info.txt), holds the complete journal of an earlier update.
bool CanUndoLastUpdate(const CString& destFolder, const CString& settingsFileLine);

// Asks the user to confirm, then puts the product back as it was before its last update and
// tells the outcome; the journal of that update is removed. Every step and message goes to the
// product's log. Holds the product's lock throughout; another run holding it is told, and
// nothing changes. An undo cut short before is finished first (and then the job is done); a
// run of an update cut short before is put back first. Before anything changes, every step is
// checked (a missing saved copy or folder stops the undo; a file held open is named, 再試行 /
// キャンセル), and the files changed since the update are named with a yes-or-no question: はい
// keeps them aside in a folder the question names, anything else stops the undo. kRunClose (update_run.h) when the undo was done or failed (a failed
// step is reported with the file and its saved copy, and the journal stays to try again);
// kRunBack when the user declined or stopped, a step could not be done, another run holds the
// product, or the folder holds no product or no complete last update: nothing was changed.
int UndoUpdate(const CString& destFolder, const CString& settingsFileLine, UserPrompt& prompt);
// The same with the file operations given.
int UndoUpdate(const CString& destFolder, const CString& settingsFileLine, UserPrompt& prompt,
               FileOperations& files);
