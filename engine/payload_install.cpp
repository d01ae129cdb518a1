#include "engine/payload_install.h"

#include <windows.h>

#include "engine/engine_messages.h"
#include "engine/path_parts.h"
#include "engine/system_location.h"
#include "engine/win32_files.h"

namespace {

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
        if (prompt.Ask(text, kCaptionConfirm, MB_OKCANCEL) != IDOK) {
            Tell(prompt, kMsgCancelled, kCaptionConfirm);
            return false;
        }
        if (PathExists(FileOnDisk(source.programDirectory, entry))) return true;
    }
}

InstallOutcome InstallArchive(const InstallEntry& entry, const InstallSource& source,
                              const CString& destination, UserPrompt& prompt,
                              ArchiveLibrary& archive) {
    CString message;
    const CString command = ExtractCommand(source.windowsDirectory, source.programDirectory,
                                           entry.strFile, destination);
    if (archive.Run(command, message) == 0) return InstallOutcome::Completed;
    if (message.IsEmpty()) {
        message =
            FormatString(kMsgUpdateFailed, FileOnDisk(source.programDirectory, entry).c_str());
    }
    Tell(prompt, message, kCaptionConfirm);
    return InstallOutcome::StopClose;
}

InstallOutcome InstallPlainFile(const InstallEntry& entry, const InstallSource& source,
                                const CString& destination, InstallResult& result,
                                UserPrompt& prompt) {
    const CString sourcePath = source.programDirectory + entry.strFile;
    const PathParts parts = SplitPath(sourcePath);
    if (parts.baseName.Left(8) == "MASTER21") result.masterFileInstalled = true;

    const CString targetPath = destination + parts.baseName + parts.extension;
    if (!CopyFileA(sourcePath, targetPath, FALSE)) {
        Tell(prompt, FormatString(kMsgUpdateFailed, targetPath.c_str()), kCaptionConfirm);
        return InstallOutcome::StopClose;
    }
    // Files copied from a write-protected floppy arrive read-only; the product must be able
    // to change them.
    if (GetFileAttributesA(targetPath) == INVALID_FILE_ATTRIBUTES) {
        Tell(prompt, FormatString(kMsgAttributeFailed, sourcePath.c_str()), kCaptionConfirm);
        return InstallOutcome::StopClose;
    }
    if (!SetFileAttributesA(targetPath, FILE_ATTRIBUTE_NORMAL)) {
        Tell(prompt, FormatString(kMsgAttributeFailed, targetPath.c_str()), kCaptionConfirm);
        return InstallOutcome::StopClose;
    }
    return InstallOutcome::Completed;
}

}  // namespace

InstallResult InstallEntries(std::vector<InstallEntry>& entries, const InstallSource& source,
                             const CString& targetFolder, int systemIndex, UserPrompt& prompt,
                             ArchiveLibrary& archive) {
    InstallResult result;
    if (!ResolveStartArchives(entries, systemIndex)) {
        Tell(prompt, kMsgNoSystemName, kCaptionUpdateError);
        result.outcome = InstallOutcome::StopBack;
        return result;
    }
    archive.Prepare();
    int currentDisk = 1;
    for (InstallEntry& entry : entries) {
        if (entry.nDisk != 1 && entry.nDisk != currentDisk && source.removableDrive) {
            if (!AskForDisk(source, entry, prompt)) {
                result.outcome = InstallOutcome::StopClose;
                return result;
            }
            currentDisk = entry.nDisk;
        }
        const CString destination = targetFolder + entry.strSubfolder;
        if (!PathExists(destination)) MakeFolder(destination);

        result.outcome =
            IsArchive(entry)
                ? InstallArchive(entry, source, destination, prompt, archive)
                : InstallPlainFile(entry, source, destination, result, prompt);
        if (result.outcome != InstallOutcome::Completed) return result;
    }
    return result;
}
