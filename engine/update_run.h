#pragma once
// The update run: locate and identify the installed product, install the payload, apply the
// digitizer option, convert the material masters, and tell the user the outcome.
#include "engine/archive_library.h"
#include "engine/file_operations.h"
#include "engine/payload_install.h"
#include "engine/run_outcome.h"
#include "engine/update_log.h"
#include "engine/update_progress.h"
#include "engine/user_prompt.h"
#include "framework/cstring.h"
#include "update/update_record.h"

// Results of a run. Close: the run is over (success, or cancellation or failure, after which
// the product was put back as it was). Back: return to the destination folder step; nothing
// was written.
constexpr int kRunClose = 1;
constexpr int kRunBack = 0;

// Runs the update of the record's destination folder from the update files in
// programDirectory (ready to take a file name: "A:" or "C:\UPD\"). Every question and message
// goes through prompt; ownerWindow owns the archive library's windows. Records the system
// index (and the start archive's edition suffix) in the record.
int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              void* ownerWindow, UpdateProgress* progress = nullptr);

// The same with the archive library given.
int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              ArchiveLibrary& archive);
// The same with the file operations given (tests make one of them fail).
int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              ArchiveLibrary& archive, FileOperations& files);

// What a caller may give a run, and what it learns of it.
struct RunContext {
    FileOperations* files = nullptr;  // null: the system's own calls
    // null: the log of the product folder, from the moment the product is found. A log that
    // already has its file keeps it.
    UpdateLog* log = nullptr;
    // Given, the update set lies whole on one medium, each disk in a folder it names.
    DiskFolders* diskFolders = nullptr;
    RunOutcome outcome = RunOutcome::Updated;  // how the run ended
    // null: nothing reported; else every step, entry and member written.
    UpdateProgress* progress = nullptr;
};
int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              ArchiveLibrary& archive, RunContext& context);

// The outcome as the log names it.
const char* RunOutcomeName(RunOutcome outcome);
