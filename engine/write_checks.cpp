/*
 * Gives the update's steps their checks before and after writing files. IsInUse probes a path by
 * opening it with a chosen sharing mode, and AskWhileInUse asks the user to retry until no listed
 * file is held. CheckBeforeWriting adds a free-space test and turns either refusal into a
 * StepResult through StepFailed. After a failed write, WriteFailureCause and
 * ExtractionFailureCause pick the outcome from the error code, the files now held and the room
 * left on the volume.
 */
#include "engine/write_checks.h"

#include <windows.h>

#include "engine/engine_messages.h"
#include "engine/win32_files.h"

StepResult StepFailed(RunOutcome cause, const CString& message) {
    StepResult result;
    result.cause = cause;
    result.message = message;
    // Every failure starts with the confirm caption; a caller sets another, as CheckBeforeWriting
    // does for lack of space.
    result.caption = kCaptionConfirm;
    return result;
}

bool IsInUse(const CString& path, unsigned long sharing) {
    if (!PathExists(path)) return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    // Only a sharing or lock violation counts as held; access denied or any other error reads as
    // not in use.
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

uint64_t FreeSpace(const CString& folder) {
    ULARGE_INTEGER available;
    // A volume that cannot be asked reports UINT64_MAX. The space check then passes, and
    // WriteFailureCause falls back to WriteFailed.
    if (!GetDiskFreeSpaceExA(folder, &available, nullptr, nullptr)) return UINT64_MAX;
    return available.QuadPart;
}

uint64_t TotalSize(const std::vector<ArchiveFileInfo>& files) {
    uint64_t total = 0;
    for (const ArchiveFileInfo& file : files) total += file.size;
    return total;
}

bool AskWhileInUse(const std::vector<CString>& paths, UserPrompt& prompt, UpdateLog* log,
                   unsigned long sharing) {
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!IsInUse(paths[i], sharing)) continue;
        if (log) log->Line("使用中 " + paths[i]);
        const CString text = FormatString(kMsgFileInUse, paths[i].c_str());
        if (prompt.Ask(text, kCaptionConfirm, MB_RETRYCANCEL) != IDRETRY) return false;
        // Setting i this way makes ++i wrap to 0, so after each retry the whole list is probed
        // again from the first path. Any answer but Retry returns false, and an empty list returns
        // true.
        i = static_cast<size_t>(-1);
    }
    return true;
}

StepResult CheckBeforeWriting(const std::vector<ArchiveFileInfo>& files, uint64_t needed,
                              const CString& folder, UserPrompt& prompt, UpdateJournal& journal) {
    std::vector<CString> paths;
    for (const ArchiveFileInfo& file : files) paths.push_back(file.name);
    if (!AskWhileInUse(paths, prompt, journal.Log()))
        return StepFailed(RunOutcome::FileInUse, kMsgCancelled);
    const uint64_t free = FreeSpace(folder);
    if (needed <= free) return StepResult();
    const uint64_t kb = 1024;
    StepResult result = StepFailed(RunOutcome::NoSpace,
                                   FormatString(kMsgNoSpace, (needed + kb - 1) / kb, free / kb));
    result.caption = kCaptionError;
    return result;
}

namespace {

// Room the files take on the volume at the most: a file fills its last allocation unit whole,
// however little of it it uses (4 KB where the volume does not say).
uint64_t RoomTaken(uint64_t bytes, size_t files, const CString& folder) {
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    uint64_t unit = 4096;
    if (GetDiskFreeSpaceA(folder, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) &&
        sectorsPerCluster && bytesPerSector)
        unit = static_cast<uint64_t>(sectorsPerCluster) * bytesPerSector;
    // For example, 3 files totalling 10,000 bytes on 4096-byte clusters take 10,000 + 12,288 =
    // 22,288 bytes.
    return bytes + files * unit;
}

}  // namespace

RunOutcome WriteFailureCause(unsigned long error, const std::vector<ArchiveFileInfo>& files,
                             uint64_t needed, const CString& folder) {
    // Explicit error codes decide first. The ERROR_SUCCESS passed after an extraction skips both
    // code checks and goes straight to probing the files.
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return RunOutcome::NoSpace;
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return RunOutcome::FileInUse;
    for (const ArchiveFileInfo& file : files)
        if (IsInUse(file.name)) return RunOutcome::FileInUse;
    // A volume with room for the bytes but not for their last allocation units fills up all
    // the same: its free space is then short of what the files take.
    return FreeSpace(folder) < RoomTaken(needed, files.size(), folder) ? RunOutcome::NoSpace
                                                                        : RunOutcome::WriteFailed;
}

RunOutcome ExtractionFailureCause(ArchiveLibrary& archive, const CString& archivePath,
                                  const std::vector<ArchiveFileInfo>& files,
                                  const CString& folder) {
    // A damaged archive is reported before the disk is looked at.
    if (!archive.Test(archivePath)) return RunOutcome::ArchiveDamaged;
    // The library cleans up after a failure; its last error tells nothing.
    return WriteFailureCause(ERROR_SUCCESS, files, TotalSize(files), folder);
}
