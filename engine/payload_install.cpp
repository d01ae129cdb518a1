#include "engine/payload_install.h"

#include <windows.h>

#include "engine/engine_messages.h"
#include "engine/path_parts.h"
#include "engine/system_location.h"
#include "engine/win32_files.h"

namespace {

bool IsArchive(const InstallEntry& entry) { return entry.nKind == kKindArchive; }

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

InstallOutcome InstallArchive(InstallEntry& entry, const InstallSource& source,
                              const CString& destination, int systemIndex, UserPrompt& prompt,
                              ArchiveLibrary& archive) {
    if (SplitPath(entry.strFile).baseName == "START") {
        if (systemIndex == kSystemIndexNone) {
            Tell(prompt, kMsgNoSystemName, kCaptionUpdateError);
            return InstallOutcome::StopBack;
        }
        entry.strFile += FormatString("%d", systemIndex);
    }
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
                ? InstallArchive(entry, source, destination, systemIndex, prompt, archive)
                : InstallPlainFile(entry, source, destination, result, prompt);
        if (result.outcome != InstallOutcome::Completed) return result;
    }
    return result;
}
