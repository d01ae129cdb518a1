#include "engine/payload_install.h"

#include <windows.h>

#include "engine/engine_messages.h"
#include "engine/path_parts.h"
#include "engine/restore_report.h"
#include "engine/run_stop.h"
#include "engine/system_location.h"
#include "engine/win32_files.h"
#include "engine/write_checks.h"
#include "lzh/command/file_ops.h"
#include "update/entry_place.h"

namespace {

struct InstallContext {
    const InstallSource& source;
    const CString& targetFolder;
    UserPrompt& prompt;
    ArchiveLibrary& archive;
    UpdateJournal& journal;
    InstallResult& result;
    std::vector<std::vector<ArchiveFileInfo>> listings;  // by entry, once its disk was checked
    UpdateProgress* progress;
};

bool IsArchive(const InstallEntry& entry) { return entry.nKind == kKindArchive; }

bool IsStartArchive(const InstallEntry& entry) {
    return IsArchive(entry) && SplitPath(entry.strFile).baseName == "START";
}

// Gives every start archive the edition's number (START3), before anything is installed: the
// disk prompts then look for the file the entry will read, and an update that has no archive
// for this product is refused with nothing written. False when there is no edition to add.
bool ResolveStartArchives(std::vector<InstallEntry>& entries, int systemIndex) {
    bool anyStart = false;
    for (const InstallEntry& entry : entries) anyStart = anyStart || IsStartArchive(entry);
    if (!anyStart) return true;
    if (systemIndex == kSystemIndexNone) return false;
    for (InstallEntry& entry : entries) {
        if (IsStartArchive(entry)) entry.strFile += FormatString("%d", systemIndex);
    }
    return true;
}

// The file an entry has on its disk: archives carry ".lzh", plain files their own name.
CString FileOnDisk(const CString& programDirectory, const InstallEntry& entry) {
    return programDirectory + entry.strFile + (IsArchive(entry) ? ".lzh" : "");
}

bool NeedsDiskPrompt(const InstallEntry& entry, int currentDisk, const InstallSource& source) {
    if (source.diskFolders) return entry.nDisk != currentDisk;
    return entry.nDisk != 1 && entry.nDisk != currentDisk && source.removableDrive;
}

// The disk in the source's folder belongs to the set; when not, the user is told why.
bool DiskBelongsToSet(const InstallSource& source, int disk, UserPrompt& prompt) {
    if (!source.verification) return true;
    const DiskBelongs belongs = source.verification->Belongs(source.programDirectory, disk);
    if (belongs == DiskBelongs::Yes) return true;
    Tell(prompt, belongs == DiskBelongs::OtherSet ? kMsgDiskOfOtherSet : kMsgDiskWithoutManifest,
         kCaptionError);
    return false;
}

// Asks for the entry's disk until its file is there and the disk belongs to the set. False
// when the user cancels, or when the disk folders have no folder for it or only one of another
// set (the source then names that disk's folder).
bool AskForDisk(InstallSource& source, const InstallEntry& entry, UserPrompt& prompt,
                RunOutcome& failure) {
    const CString text = FormatString(kMsgInsertDisk, entry.nDisk);
    failure = RunOutcome::Cancelled;
    for (;;) {
        if (prompt.Ask(text, kCaptionConfirm, MB_OKCANCEL) != IDOK) return false;
        if (source.diskFolders) {
            failure = RunOutcome::FileMissing;
            if (!source.diskFolders->Find(entry.nDisk, FileOnDisk("", entry),
                                          source.programDirectory))
                return false;
            // The folders hold no other disk to try.
            failure = RunOutcome::DiskOfOtherSet;
            return DiskBelongsToSet(source, entry.nDisk, prompt);
        }
        if (PathExists(FileOnDisk(source.programDirectory, entry)) &&
            DiskBelongsToSet(source, entry.nDisk, prompt))
            return true;
    }
}

// Ends the run before it completed: the product is put back first, then the user is told why.
InstallOutcome Stop(InstallContext& run, const CString& message, RunOutcome cause,
                    const char* caption = kCaptionConfirm) {
    if (run.journal.Started()) AnnounceRestoring(run.progress, run.targetFolder);
    run.result.cause = RestoreAndReport(run.journal, run.prompt) ? cause : RunOutcome::RestoreFailed;
    Tell(run.prompt, message, caption);
    return InstallOutcome::StopClose;
}

CString EntryDestination(const InstallContext& run, const InstallEntry& entry) {
    return run.targetFolder + entry.strSubfolder;
}

// The paths an entry writes, with their sizes: an archive's files as the library names them
// (the folder, a separator where it has none, the name), a plain file under its own name.
std::vector<ArchiveFileInfo> EntryTargets(const InstallContext& run, size_t index,
                                          const InstallEntry& entry) {
    const CString destination = EntryDestination(run, entry);
    std::vector<ArchiveFileInfo> targets;
    if (IsArchive(entry)) {
        const CString prefix(lzh_command::FolderPrefix(destination.str()));
        for (const ArchiveFileInfo& file : run.listings[index])
            targets.push_back({prefix + file.name, file.size});
        return targets;
    }
    const PathParts parts = SplitPath(run.source.programDirectory + entry.strFile);
    targets.push_back({destination + parts.baseName + parts.extension,
                       FileSize(run.source.programDirectory + entry.strFile)});
    return targets;
}

// Before anything of the entries [first, end) (one disk's) is written: their archives are
// read, every file they replace must be free to replace, and the volume must have room for
// all they write (files set aside are renamed, which costs nothing). The first disk's check
// also covers the files the steps after installation change.
InstallOutcome CheckDisk(InstallContext& run, std::vector<InstallEntry>& entries, size_t first,
                         size_t end) {
    // Every file the entries use is the one the set's manifest lists, before anything is read
    // from it for the update.
    if (run.source.verification) {
        std::vector<SetFileRef> files;
        for (size_t i = first; i < end; ++i)
            files.push_back({entries[i].nDisk, FileOnDisk("", entries[i])});
        SetFileFailure failure;
        if (!run.source.verification->VerifyFiles(run.source.programDirectory, files, failure))
            return Stop(run, FormatString(kMsgSetFileDamaged, failure.path.c_str()),
                        RunOutcome::SetDamaged, kCaptionError);
    }
    for (size_t i = first; i < end; ++i) {
        if (!IsArchive(entries[i])) continue;
        const CString archivePath = FileOnDisk(run.source.programDirectory, entries[i]);
        CString message;
        if (!run.archive.ListFiles(archivePath, run.listings[i], message)) {
            if (message.IsEmpty()) message = FormatString(kMsgUpdateFailed, archivePath.c_str());
            return Stop(run, message,
                        PathExists(archivePath) ? RunOutcome::ArchiveDamaged
                                                : RunOutcome::FileMissing);
        }
    }
    // A member named as Mendor's log or lock, extracted into the product folder's top level,
    // would write over it: the entry is refused as one that names such a file.
    for (size_t i = first; i < end; ++i)
        for (const ArchiveFileInfo& file : run.listings[i])
            if (FilePlace(entries[i].strSubfolder.str(), file.name.str()) != EntryPlace::Inside)
                return Stop(run, FormatString(kMsgBadEntryLine, entries[i].nLine),
                            RunOutcome::DescriptionRefused, kCaptionError);
    std::vector<ArchiveFileInfo> written;
    for (size_t i = first; i < end; ++i) {
        const std::vector<ArchiveFileInfo> targets = EntryTargets(run, i, entries[i]);
        written.insert(written.end(), targets.begin(), targets.end());
    }
    const uint64_t needed = TotalSize(written);
    if (first == 0)
        written.insert(written.end(), run.source.laterFiles.begin(), run.source.laterFiles.end());
    const StepResult checked =
        CheckBeforeWriting(written, needed, run.targetFolder, run.prompt, run.journal);
    if (checked.Failed()) return Stop(run, checked.message, checked.cause, checked.caption);
    return InstallOutcome::Completed;
}

// Why a copy failed, from the system's error and whether its source is there.
RunOutcome CopyFailure(const CString& sourcePath) {
    const DWORD error = GetLastError();
    if (!PathExists(sourcePath)) return RunOutcome::FileMissing;
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return RunOutcome::NoSpace;
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return RunOutcome::FileInUse;
    return RunOutcome::WriteFailed;
}

InstallOutcome InstallArchive(InstallContext& run, size_t index, const InstallEntry& entry) {
    const CString destination = EntryDestination(run, entry);
    const CString archivePath = FileOnDisk(run.source.programDirectory, entry);
    const std::vector<ArchiveFileInfo> targets = EntryTargets(run, index, entry);
    for (size_t i = 0; i < targets.size(); ++i) {
        const ArchiveFileInfo& target = targets[i];
        // Setting aside a large archive's files takes a while: the panel names each.
        if (run.progress) run.progress->Bytes(run.listings[index][i].name, 0, 0);
        if (!run.journal.SetAside(target.name))
            return Stop(run, FormatString(kMsgUpdateFailed, target.name.c_str()),
                        RunOutcome::WriteFailed);
    }
    CString message;
    const CString command = ExtractCommand(run.source.windowsDirectory,
                                           run.source.programDirectory, entry.strFile, destination);
    if (run.journal.Files().Extract(run.archive, command, message) == 0) {
        if (UpdateLog* log = run.journal.Log())
            for (const ArchiveFileInfo& target : targets) log->FileWritten(target.name);
        return InstallOutcome::Completed;
    }
    if (message.IsEmpty()) message = FormatString(kMsgUpdateFailed, archivePath.c_str());
    return Stop(run, message,
                ExtractionFailureCause(run.archive, archivePath, targets, run.targetFolder));
}

InstallOutcome InstallPlainFile(InstallContext& run, const InstallEntry& entry) {
    const CString sourcePath = run.source.programDirectory + entry.strFile;
    const PathParts parts = SplitPath(sourcePath);
    if (parts.baseName.Left(8) == "MASTER21") run.result.masterFileInstalled = true;

    const CString targetPath = EntryDestination(run, entry) + parts.baseName + parts.extension;
    const CString failed = FormatString(kMsgUpdateFailed, targetPath.c_str());
    FileOperations& files = run.journal.Files();
    if (!run.journal.SetAside(targetPath)) return Stop(run, failed, RunOutcome::WriteFailed);
    if (!files.Copy(sourcePath, targetPath)) return Stop(run, failed, CopyFailure(sourcePath));
    // Files copied from a write-protected floppy arrive read-only; the product must be able
    // to change them.
    if (GetFileAttributesA(targetPath) == INVALID_FILE_ATTRIBUTES)
        return Stop(run, FormatString(kMsgAttributeFailed, sourcePath.c_str()),
                    RunOutcome::WriteFailed);
    if (!files.SetAttributes(targetPath, FILE_ATTRIBUTE_NORMAL))
        return Stop(run, FormatString(kMsgAttributeFailed, targetPath.c_str()),
                    RunOutcome::WriteFailed);
    if (UpdateLog* log = run.journal.Log()) log->FileWritten(targetPath);
    return InstallOutcome::Completed;
}

// The end of the entries installed from one disk: the next entry that asks for another.
size_t DiskEnd(const std::vector<InstallEntry>& entries, size_t first, int currentDisk,
               const InstallSource& source) {
    size_t end = first + 1;
    while (end < entries.size() && !NeedsDiskPrompt(entries[end], currentDisk, source)) ++end;
    return end;
}

}  // namespace

InstallResult InstallEntries(std::vector<InstallEntry>& entries, const InstallSource& source,
                             const CString& targetFolder, int systemIndex, UserPrompt& prompt,
                             ArchiveLibrary& archive, UpdateJournal& journal,
                             UpdateProgress* progress) {
    InstallResult result;
    if (!ResolveStartArchives(entries, systemIndex)) {
        Tell(prompt, kMsgNoSystemName, kCaptionUpdateError);
        result.outcome = InstallOutcome::StopBack;
        result.cause = RunOutcome::EditionUnknown;
        return result;
    }
    // The folder of the disk in use, when each disk has a folder of its own.
    InstallSource current = source;
    InstallContext run{current, targetFolder, prompt, archive, journal, result, {}, progress};
    run.listings.resize(entries.size());
    archive.Prepare();
    int currentDisk = 1;
    size_t diskEnd = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        InstallEntry& entry = entries[i];
        // Between two files the user may have asked to stop: put back and say so.
        if (StopRequested(progress)) {
            result.outcome = Stop(run, kMsgCancelled, RunOutcome::Cancelled);
            return result;
        }
        if (progress) {
            progress->Entry(static_cast<int>(i), static_cast<int>(entries.size()),
                            IsArchive(entry) ? UpdateStep::Extracting : UpdateStep::Copying,
                            entry.strFile, entry.nDisk);
        }
        if (NeedsDiskPrompt(entry, currentDisk, current)) {
            RunOutcome failure;
            if (!AskForDisk(current, entry, prompt, failure)) {
                result.outcome = Stop(run, kMsgCancelled, failure);
                return result;
            }
            currentDisk = entry.nDisk;
        } else if (i == 0 && !DiskBelongsToSet(current, entry.nDisk, prompt)) {
            // The disk the program started from was changed for one of another set.
            RunOutcome failure;
            if (!AskForDisk(current, entry, prompt, failure)) {
                result.outcome = Stop(run, kMsgCancelled, failure);
                return result;
            }
        }
        if (i == diskEnd) {
            diskEnd = DiskEnd(entries, i, currentDisk, current);
            result.outcome = CheckDisk(run, entries, i, diskEnd);
            if (result.outcome != InstallOutcome::Completed) return result;
        }
        journal.Note(FormatString("ﾃﾞｨｽｸ%d %s", entry.nDisk,
                                  FileOnDisk(current.programDirectory, entry).c_str()));
        const CString destination = targetFolder + entry.strSubfolder;
        if (!PathExists(destination)) {
            // Whether the folder could be made shows when it is used.
            if (!journal.FolderCreated(destination)) {
                result.outcome = Stop(run, FormatString(kMsgUpdateFailed, destination.c_str()),
                                      RunOutcome::WriteFailed);
                return result;
            }
            journal.Files().MakeFolder(destination);
        }
        result.outcome =
            IsArchive(entry) ? InstallArchive(run, i, entry) : InstallPlainFile(run, entry);
        if (result.outcome != InstallOutcome::Completed) return result;
    }
    return result;
}
