#include "engine/payload_install.h"

#include <windows.h>

#include "engine/engine_messages.h"
#include "engine/path_parts.h"
#include "engine/restore_report.h"
#include "engine/system_location.h"
#include "engine/win32_files.h"
#include "lzh/command/file_ops.h"

namespace {

struct InstallContext {
    const InstallSource& source;
    UserPrompt& prompt;
    ArchiveLibrary& archive;
    UpdateJournal& journal;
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

// Asks for the entry's disk until its file is there. False when the user cancels.
bool AskForDisk(const InstallSource& source, const InstallEntry& entry, UserPrompt& prompt) {
    const CString text = FormatString(kMsgInsertDisk, entry.nDisk);
    for (;;) {
        if (prompt.Ask(text, kCaptionConfirm, MB_OKCANCEL) != IDOK) return false;
        if (PathExists(FileOnDisk(source.programDirectory, entry))) return true;
    }
}

// Ends the run before it completed: the product is put back first, then the user is told why.
InstallOutcome Stop(InstallContext& run, const CString& message) {
    RestoreAndReport(run.journal, run.prompt);
    Tell(run.prompt, message, kCaptionConfirm);
    return InstallOutcome::StopClose;
}

InstallOutcome InstallArchive(const InstallEntry& entry, const CString& destination,
                              InstallContext& run) {
    const CString archivePath = FileOnDisk(run.source.programDirectory, entry);
    const CString failed = FormatString(kMsgUpdateFailed, archivePath.c_str());
    std::vector<ArchiveFileInfo> files;
    CString message;
    if (!run.archive.ListFiles(archivePath, files, message))
        return Stop(run, message.IsEmpty() ? failed : message);
    // The library writes each file as the folder, a separator where it has none, and the name.
    const CString prefix(lzh_command::FolderPrefix(destination.str()));
    for (const ArchiveFileInfo& file : files) {
        const CString target = prefix + file.name;
        if (!run.journal.SetAside(target))
            return Stop(run, FormatString(kMsgUpdateFailed, target.c_str()));
    }
    const CString command = ExtractCommand(run.source.windowsDirectory,
                                           run.source.programDirectory, entry.strFile, destination);
    if (run.journal.Files().Extract(run.archive, command, message) == 0)
        return InstallOutcome::Completed;
    return Stop(run, message.IsEmpty() ? failed : message);
}

InstallOutcome InstallPlainFile(const InstallEntry& entry, const CString& destination,
                                InstallResult& result, InstallContext& run) {
    const CString sourcePath = run.source.programDirectory + entry.strFile;
    const PathParts parts = SplitPath(sourcePath);
    if (parts.baseName.Left(8) == "MASTER21") result.masterFileInstalled = true;

    const CString targetPath = destination + parts.baseName + parts.extension;
    const CString failed = FormatString(kMsgUpdateFailed, targetPath.c_str());
    FileOperations& files = run.journal.Files();
    if (!run.journal.SetAside(targetPath) || !files.Copy(sourcePath, targetPath))
        return Stop(run, failed);
    // Files copied from a write-protected floppy arrive read-only; the product must be able
    // to change them.
    if (GetFileAttributesA(targetPath) == INVALID_FILE_ATTRIBUTES)
        return Stop(run, FormatString(kMsgAttributeFailed, sourcePath.c_str()));
    if (!files.SetAttributes(targetPath, FILE_ATTRIBUTE_NORMAL))
        return Stop(run, FormatString(kMsgAttributeFailed, targetPath.c_str()));
    return InstallOutcome::Completed;
}

}  // namespace

InstallResult InstallEntries(std::vector<InstallEntry>& entries, const InstallSource& source,
                             const CString& targetFolder, int systemIndex, UserPrompt& prompt,
                             ArchiveLibrary& archive, UpdateJournal& journal) {
    InstallResult result;
    if (!ResolveStartArchives(entries, systemIndex)) {
        Tell(prompt, kMsgNoSystemName, kCaptionUpdateError);
        result.outcome = InstallOutcome::StopBack;
        return result;
    }
    InstallContext run{source, prompt, archive, journal};
    archive.Prepare();
    int currentDisk = 1;
    for (InstallEntry& entry : entries) {
        if (entry.nDisk != 1 && entry.nDisk != currentDisk && source.removableDrive) {
            if (!AskForDisk(source, entry, prompt)) {
                result.outcome = Stop(run, kMsgCancelled);
                return result;
            }
            currentDisk = entry.nDisk;
        }
        const CString destination = targetFolder + entry.strSubfolder;
        if (!PathExists(destination)) {
            // Whether the folder could be made shows when it is used.
            if (!journal.FolderCreated(destination)) {
                result.outcome = Stop(run, FormatString(kMsgUpdateFailed, destination.c_str()));
                return result;
            }
            journal.Files().MakeFolder(destination);
        }
        result.outcome = IsArchive(entry) ? InstallArchive(entry, destination, run)
                                          : InstallPlainFile(entry, destination, result, run);
        if (result.outcome != InstallOutcome::Completed) return result;
    }
    return result;
}
