#pragma once
// The digitizer option: marks it in the product's settings file, names the add-on in the
// product's title and unpacks the voice files into the product's voice folder.
#include "engine/archive_library.h"
#include "engine/update_journal.h"
#include "engine/user_prompt.h"
#include "framework/cstring.h"

// Writes the digitizer keys (the master key only when masterFileInstalled), appends the
// add-on's name to the title once, then installs the voice files. Problems are shown to the
// user; the run goes on. The settings file is saved into the journal before its first change,
// and each voice file replaced is set aside.
void ApplyDigitizerSettings(const CString& targetFolder, const CString& settingsFile,
                            bool masterFileInstalled, UserPrompt& prompt, ArchiveLibrary& archive,
                            UpdateJournal& journal);

// Extracts the voice archive "音声\wave" of the target folder into the folder that key WAV
// of section DIR names; nothing when that folder does not exist.
void InstallVoiceFiles(const CString& targetFolder, const CString& settingsFile, UserPrompt& prompt,
                       ArchiveLibrary& archive, UpdateJournal& journal);
