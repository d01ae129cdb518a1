#include "engine/digitizer_settings.h"

#include "engine/engine_messages.h"
#include "engine/win32_files.h"

namespace {

constexpr const char kAddOnName[] = "ﾋﾟｸﾄﾗﾝ";
constexpr const char kTitleSuffix[] = " with ﾋﾟｸﾄﾗﾝ";
constexpr const char kVoiceArchive[] = "音声\\wave";

}  // namespace

void ApplyDigitizerSettings(const CString& targetFolder, const CString& settingsFile,
                            bool masterFileInstalled, UserPrompt& prompt, ArchiveLibrary& archive) {
    const CString iniPath = targetFolder + settingsFile;
    bool written = WriteProfileString("SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞ", "1", iniPath);
    if (masterFileInstalled)
        written = WriteProfileString("SYSTEM", "ﾃﾞｼﾞﾀｲｻﾞMST", "1", iniPath) && written;

    // The title is read whole, so a long one gets the suffix without losing its end.
    const CString title = ReadProfileString("SYSTEM", "TITLE", "", iniPath);
    if (title.Find(kAddOnName) < 0)
        written = WriteProfileString("SYSTEM", "TITLE", title + kTitleSuffix, iniPath) && written;

    // The product would go on without the option while the update claims success.
    if (!written) Tell(prompt, FormatString(kMsgUpdateFailed, iniPath.c_str()), kCaptionConfirm);

    InstallVoiceFiles(targetFolder, settingsFile, prompt, archive);
}

void InstallVoiceFiles(const CString& targetFolder, const CString& settingsFile, UserPrompt& prompt,
                       ArchiveLibrary& archive) {
    archive.Prepare();
    const CString voiceFolder = ReadProfileString("DIR", "WAV", "", targetFolder + settingsFile);
    if (voiceFolder.IsEmpty() || !PathExists(voiceFolder)) return;

    CString message;
    const CString command =
        ExtractCommand(WindowsDirectory(), targetFolder, kVoiceArchive, voiceFolder);
    if (archive.Run(command, message) == 0) return;
    if (message.IsEmpty())
        message = FormatString(kMsgUpdateFailed, (targetFolder + kVoiceArchive + ".lzh").c_str());
    Tell(prompt, message, kCaptionConfirm);
}
