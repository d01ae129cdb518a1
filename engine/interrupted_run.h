#pragma once
// A run of an update that was killed or lost its power leaves the product half updated until it
// is put back. The wizard puts it back as soon as it knows the folder, before anything else is
// asked: at its start for the folder the uninstall entries propose, and when the folder step
// accepts a folder.
#include "engine/file_operations.h"
#include "engine/update_progress.h"
#include "engine/user_prompt.h"
#include "framework/cstring.h"

// True when the product in destFolder, located as the update locates it (settingsFileLine is the
// settings file line of info.txt), holds the journal of a run that never completed.
bool HasInterruptedRun(const CString& destFolder, const CString& settingsFileLine);

// Puts that product back (or finishes a run that had completed) and tells the user, as a run
// would; the steps go to the product's log, and the progress (may be null) hears that it is
// being put back. kRunBack (update_run.h) when the product is whole (also when there was nothing
// to do); kRunClose when putting back failed: the user was told which file.
int RecoverInterruptedProduct(const CString& destFolder, const CString& settingsFileLine,
                              UserPrompt& prompt, FileOperations& files,
                              UpdateProgress* progress = nullptr);
