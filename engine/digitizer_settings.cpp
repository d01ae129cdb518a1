/*
 * Applies the digitizer option in two steps. ApplyDigitizerSettings checks that the settings file
 * is free and that its volume has room, saves the file whole through the journal, then writes the
 * digitizer keys and the title through the journal's FileOperations, logging each old and new
 * value. Only when every write succeeded does it go on to InstallVoiceFiles. That step lists the
 * voice archive, prefixes each entry with the voice folder, checks those targets, sets each aside
 * and extracts. Each step returns at its first failure with a StepResult holding a cause and a
 * message.
 */
#include "engine/digitizer_settings.h"

#include <windows.h>

#include "engine/engine_messages.h"
#include "engine/win32_files.h"
#include "lzh/command/file_ops.h"

namespace {

// Searched for in the title, so a title that already names the add-on is not suffixed again on a
// second run.
constexpr const char kAddOnName[] = "ﾋﾟｸﾄﾗﾝ";
// Contains kAddOnName, so a title suffixed once passes the check below and never gets the suffix
// twice.
constexpr const char kTitleSuffix[] = " with ﾋﾟｸﾄﾗﾝ";
// Relative to the target folder and without extension: InstallVoiceFiles adds ".lzh" to list it
// and passes it bare to ExtractCommand.
constexpr const char kVoiceArchive[] = "音声\\wave";

// Writes one key and logs its old and new value.
bool WriteKey(UpdateJournal& journal, const char* section, const char* key, const CString& value,
              const CString& iniPath) {
    // Read before the write, since the old value is gone after it; a missing key logs a fixed
    // placeholder instead.
    const CString old = ReadProfileString(section, key, "(なし)", iniPath);
    if (!journal.Files().WriteProfile(section, key, value, iniPath)) return false;
    if (UpdateLog* log = journal.Log()) log->SettingChanged(iniPath, section, key, old, value);
    return true;
}

}  // namespace

StepResult ApplyDigitizerSettings(const CString& targetFolder, const CString& settingsFile,
                                  bool masterFileInstalled, UserPrompt& prompt,
                                  ArchiveLibrary& archive, UpdateJournal& journal) {
    const CString iniPath = targetFolder + settingsFile;
    // The saved copy is as large as the file; the keys add a few bytes.
    const std::vector<ArchiveFileInfo> settings{{iniPath, 2 * FileSize(iniPath) + 4096}};
    // The same figure goes to the check and to WriteFailureCause; e.g. a 10,000-byte file asks for
    // 24,096 bytes.
    const uint64_t needed = settings[0].size;
    // Returns before the copy is saved or any key changes when the check fails.
    StepResult result = CheckBeforeWriting(settings, needed, targetFolder, prompt, journal);
    if (result.Failed()) return result;

    // The settings file is saved whole before its first key changes; without that copy the
    // keys are not written.
    bool written = journal.SaveCopy(iniPath);
    // Each write runs only while every earlier one succeeded, so the first failure stops the rest.
    written = written && WriteKey(journal, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ", "1", iniPath);
    if (written && masterFileInstalled)
        written = WriteKey(journal, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞMST", "1", iniPath);

    // The title is read whole, so a long one gets the suffix without losing its end.
    const CString title = ReadProfileString("SYSTEM", "TITLE", "", iniPath);
    // Find is negative when the name is absent; e.g. title "ABC" becomes "ABC" plus the suffix.
    if (written && title.Find(kAddOnName) < 0)
        written = WriteKey(journal, "SYSTEM", "TITLE", title + kTitleSuffix, iniPath);

    // Any failure, a failed saved copy included, ends here and the voice files are not touched.
    if (!written)
        return StepFailed(WriteFailureCause(GetLastError(), settings, needed, targetFolder),
                          FormatString(kMsgUpdateFailed, iniPath.c_str()));
    return InstallVoiceFiles(targetFolder, settingsFile, prompt, archive, journal);
}

StepResult InstallVoiceFiles(const CString& targetFolder, const CString& settingsFile,
                             UserPrompt& prompt, ArchiveLibrary& archive, UpdateJournal& journal) {
    // Prepared even when the early return below follows.
    archive.Prepare();
    const CString voiceFolder = ReadProfileString("DIR", "WAV", "", targetFolder + settingsFile);
    // No WAV key, or a folder that no longer exists, counts as success and extracts nothing.
    if (voiceFolder.IsEmpty() || !PathExists(voiceFolder)) return StepResult();

    const CString archivePath = targetFolder + kVoiceArchive + ".lzh";
    CString message;
    std::vector<ArchiveFileInfo> voiceFiles;
    // A failed listing is blamed on damage when the archive exists and on a missing file
    // otherwise; an empty library message gets the generic text.
    if (!archive.ListFiles(archivePath, voiceFiles, message)) {
        if (message.IsEmpty()) message = FormatString(kMsgUpdateFailed, archivePath.c_str());
        return StepFailed(
            PathExists(archivePath) ? RunOutcome::ArchiveDamaged : RunOutcome::FileMissing,
            message);
    }
    // The extraction names files as folder + name; so does the journal.
    const CString prefix(lzh_command::FolderPrefix(voiceFolder.str()));
    // Rewritten in place, so the check, the set-aside and the log all use the full names.
    for (ArchiveFileInfo& file : voiceFiles) file.name = prefix + file.name;
    StepResult result =
        CheckBeforeWriting(voiceFiles, TotalSize(voiceFiles), voiceFolder, prompt, journal);
    if (result.Failed()) return result;

    bool ready = true;
    // Stops at the first file that cannot be set aside; ready then stays false and nothing is
    // extracted.
    for (size_t i = 0; ready && i < voiceFiles.size(); ++i)
        ready = journal.SetAside(voiceFiles[i].name);
    const CString command =
        ExtractCommand(WindowsDirectory(), targetFolder, kVoiceArchive, voiceFolder);
    if (ready && journal.Files().Extract(archive, command, message) == 0) {
        if (UpdateLog* log = journal.Log())
            for (const ArchiveFileInfo& file : voiceFiles) log->FileWritten(file.name);
        return result;
    }
    // Read at once, before further calls can replace the error code.
    const unsigned long error = GetLastError();
    if (message.IsEmpty()) message = FormatString(kMsgUpdateFailed, archivePath.c_str());
    // When a set-aside failed nothing was extracted, so the error code gives the cause; otherwise
    // the archive is examined.
    return StepFailed(
        ready ? ExtractionFailureCause(archive, archivePath, voiceFiles, voiceFolder)
              : WriteFailureCause(error, voiceFiles, TotalSize(voiceFiles), voiceFolder),
        message);
}
