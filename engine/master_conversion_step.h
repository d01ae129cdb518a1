#pragma once
// The material master conversions as a step of the update: every master file replaced and the
// work files go into the journal, and the rename of each converted file goes through the
// journal's file operations, so a failure puts all of it back.
#include <vector>

#include "engine/archive_library.h"
#include "engine/update_journal.h"
#include "engine/user_prompt.h"
#include "engine/write_checks.h"
#include "framework/cstring.h"

// The master files the conversions will rewrite, with their sizes, and the work file of each
// master set folder: the master folder is the one vemora1.ini of the target folder names.
std::vector<ArchiveFileInfo> MasterFilesToConvert(const CString& targetFolder);

// Runs the size conversion, then the type conversion. Before anything is written the master
// files must be free (再試行 / キャンセル) and their volume must have room for what the
// conversions keep (each one a new copy of every master file). Stops at the first failure and
// returns it with its message, which the caller shows.
StepResult ConvertMasters(const CString& targetFolder, UserPrompt& prompt,
                          UpdateJournal& journal);
