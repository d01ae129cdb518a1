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
// product's log. A run of an update cut short
// before is put back first. kRunClose (update_run.h) when the undo was done or failed (a failed
// step is reported with the file and its saved copy, and the journal stays to try again);
// kRunBack when the user declined or the folder holds no product or no complete last update:
// nothing was changed.
int UndoUpdate(const CString& destFolder, const CString& settingsFileLine, UserPrompt& prompt);
// The same with the file operations given.
int UndoUpdate(const CString& destFolder, const CString& settingsFileLine, UserPrompt& prompt,
               FileOperations& files);
