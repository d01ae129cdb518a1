#pragma once
// What the update asks of the file system around its writes: whether another program holds a
// file open, how much room a volume has left, and, after a write failed, why.
#include <cstdint>
#include <vector>

#include "engine/archive_library.h"
#include "engine/run_outcome.h"
#include "engine/update_journal.h"
#include "engine/user_prompt.h"
#include "framework/cstring.h"

// How a step ended: Updated when it did its work; otherwise why it stopped, and the message
// that tells the user.
struct StepResult {
    RunOutcome cause = RunOutcome::Updated;
    CString message;
    const char* caption = "";
    bool Failed() const { return cause != RunOutcome::Updated; }
};
StepResult StepFailed(RunOutcome cause, const CString& message);

// True when another program holds the file open so that this one cannot open it, asking others
// to allow `sharing` (0 for a file to be replaced, FILE_SHARE_READ | FILE_SHARE_WRITE for one
// to be read).
bool IsInUse(const CString& path, unsigned long sharing = 0);
// The bytes the current user may still write on the folder's volume; UINT64_MAX when unknown.
uint64_t FreeSpace(const CString& folder);
uint64_t TotalSize(const std::vector<ArchiveFileInfo>& files);

// Each file another program holds open (asking others to allow `sharing`) is named, 再試行 /
// キャンセル, until every one is free; after 再試行 every file is looked at again, as one freed
// earlier may be held again by now. Each file found in use goes to the log when one is given.
// False when the user cancels.
bool AskWhileInUse(const std::vector<CString>& paths, UserPrompt& prompt, UpdateLog* log,
                   unsigned long sharing = 0);

// Before files are written: each one another program holds open is named (再試行 / キャンセル,
// until it is free or the user cancels), then the folder's volume must have room for `needed`
// bytes. Nothing is shown for a step that may go on.
StepResult CheckBeforeWriting(const std::vector<ArchiveFileInfo>& files, uint64_t needed,
                              const CString& folder, UserPrompt& prompt, UpdateJournal& journal);

// Why writing the files into folder failed: the system's error of the failing call when it
// names a full disk or a file held open; else as far as it shows afterwards: one of the files
// held open, too little room left for `needed` bytes, or a plain write failure.
RunOutcome WriteFailureCause(unsigned long error, const std::vector<ArchiveFileInfo>& files,
                             uint64_t needed, const CString& folder);
// The same for an extraction, whose archive may also be damaged.
RunOutcome ExtractionFailureCause(ArchiveLibrary& archive, const CString& archivePath,
                                  const std::vector<ArchiveFileInfo>& files,
                                  const CString& folder);
