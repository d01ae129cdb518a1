#pragma once
// The digitizer option: marks it in the product's settings file, names the add-on in the
// product's title and unpacks the voice files into the product's voice folder.
#include "engine/archive_library.h"
#include "engine/update_journal.h"
#include "engine/user_prompt.h"
#include "engine/write_checks.h"
#include "framework/cstring.h"

// Writes the digitizer keys (the master key only when masterFileInstalled), appends the
// add-on's name to the title once, then installs the voice files. The settings file is saved
// into the journal before its first change, and each voice file replaced is set aside. A
// settings file held open elsewhere is named first (再試行 / キャンセル). Stops at the first
// problem and returns it with its message, which the caller shows; nothing is shown here but
// the question about a file in use.
StepResult ApplyDigitizerSettings(const CString& targetFolder, const CString& settingsFile,
                                  bool masterFileInstalled, UserPrompt& prompt,
                                  ArchiveLibrary& archive, UpdateJournal& journal);

// Extracts the voice archive "音声\wave" of the target folder into the folder that key WAV
// of section DIR names; nothing when that folder does not exist. Before anything is written
// the voice files replaced must be free and the voice folder's volume must have room for them.
StepResult InstallVoiceFiles(const CString& targetFolder, const CString& settingsFile,
                             UserPrompt& prompt, ArchiveLibrary& archive, UpdateJournal& journal);
