#include "engine/digitizer_settings.h"

#include "engine/engine_messages.h"
#include "engine/win32_files.h"
#include "lzh/command/file_ops.h"

namespace {

constexpr const char kAddOnName[] = "ﾋﾟｸﾄﾗﾝ";
constexpr const char kTitleSuffix[] = " with ﾋﾟｸﾄﾗﾝ";
constexpr const char kVoiceArchive[] = "音声\\wave";

// Writes one key and logs its old and new value.
bool WriteKey(UpdateJournal& journal, const char* section, const char* key, const CString& value,
              const CString& iniPath) {
    const CString old = ReadProfileString(section, key, "(なし)", iniPath);
    if (!journal.Files().WriteProfile(section, key, value, iniPath)) return false;
    if (UpdateLog* log = journal.Log()) log->SettingChanged(iniPath, section, key, old, value);
    return true;
}

}  // namespace

void ApplyDigitizerSettings(const CString& targetFolder, const CString& settingsFile,
                            bool masterFileInstalled, UserPrompt& prompt, ArchiveLibrary& archive,
                            UpdateJournal& journal) {
    const CString iniPath = targetFolder + settingsFile;
    // The settings file is saved whole before its first key changes; without that copy the
    // keys are not written.
    bool written = journal.SaveCopy(iniPath);
    written = written && WriteKey(journal, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ", "1", iniPath);
    if (written && masterFileInstalled)
        written = WriteKey(journal, "SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞMST", "1", iniPath);

    // The title is read whole, so a long one gets the suffix without losing its end.
    const CString title = ReadProfileString("SYSTEM", "TITLE", "", iniPath);
    if (written && title.Find(kAddOnName) < 0)
        written = WriteKey(journal, "SYSTEM", "TITLE", title + kTitleSuffix, iniPath);

    // The product would go on without the option while the update claims success.
    if (!written) Tell(prompt, FormatString(kMsgUpdateFailed, iniPath.c_str()), kCaptionConfirm);

    InstallVoiceFiles(targetFolder, settingsFile, prompt, archive, journal);
}

void InstallVoiceFiles(const CString& targetFolder, const CString& settingsFile, UserPrompt& prompt,
                       ArchiveLibrary& archive, UpdateJournal& journal) {
    archive.Prepare();
    const CString voiceFolder = ReadProfileString("DIR", "WAV", "", targetFolder + settingsFile);
    if (voiceFolder.IsEmpty() || !PathExists(voiceFolder)) return;

    const CString archivePath = targetFolder + kVoiceArchive + ".lzh";
    CString message;
    std::vector<ArchiveFileInfo> voiceFiles;
    bool ready = archive.ListFiles(archivePath, voiceFiles, message);
    // The extraction names files as folder + name; so does the journal.
    const CString prefix(lzh_command::FolderPrefix(voiceFolder.str()));
    for (size_t i = 0; ready && i < voiceFiles.size(); ++i)
        ready = journal.SetAside(prefix + voiceFiles[i].name);
    if (ready) {
        const CString command =
            ExtractCommand(WindowsDirectory(), targetFolder, kVoiceArchive, voiceFolder);
        if (journal.Files().Extract(archive, command, message) == 0) {
            if (UpdateLog* log = journal.Log())
                for (const ArchiveFileInfo& file : voiceFiles) log->FileWritten(prefix + file.name);
            return;
        }
    }
    if (message.IsEmpty()) message = FormatString(kMsgUpdateFailed, archivePath.c_str());
    Tell(prompt, message, kCaptionConfirm);
}
