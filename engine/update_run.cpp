#include "engine/update_run.h"

#include "engine/digitizer_settings.h"
#include "engine/engine_messages.h"
#include "engine/payload_install.h"
#include "engine/system_location.h"
#include "engine/win32_files.h"
#include "framework/window.h"
#include "masters/material_conversions.h"

namespace {

void ConvertMasters(const CString& targetFolder, UserPrompt& prompt) {
    CWaitCursor wait;
    // The master folder is always named by vemora1.ini, whichever settings file was found.
    const CString settingsPath = targetFolder + "vemora1.ini";
    if (ConvertMaterialSize(settingsPath) != 1)
        Tell(prompt, kMsgSizeConversionFailed, kCaptionConfirm);
    if (ConvertMaterialType(settingsPath) != 1)
        Tell(prompt, kMsgTypeConversionFailed, kCaptionConfirm);
}

}  // namespace

int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              void* ownerWindow) {
    LzhArchiveLibrary archive(ownerWindow);
    return RunUpdate(record, programDirectory, prompt, archive);
}

int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              ArchiveLibrary& archive) {
    CWaitCursor wait;
    // An update that the loader could not take whole would install only part of its files, or
    // files it does not mean: refused before anything is written.
    if (record.m_bReadFailed) {
        Tell(prompt, kMsgDescriptionUnreadable, kCaptionError);
        return kRunClose;
    }
    if (record.m_nBadEntryLine != 0) {
        Tell(prompt, FormatString(kMsgBadEntryLine, record.m_nBadEntryLine), kCaptionError);
        return kRunClose;
    }
    if (record.m_bTooManyEntries) {
        Tell(prompt, kMsgTooManyEntries, kCaptionError);
        return kRunClose;
    }

    SettingsLocation location;
    if (!LocateWithNameRule(record.m_strDestFolder, record.m_strSettingsFile, location)) {
        Tell(prompt, kMsgWrongFolder, kCaptionError);
        return kRunBack;
    }
    CString& targetFolder = location.targetFolder;
    if (!CheckMenuFiles(targetFolder, location.settingsFile)) {
        Tell(prompt, kMsgVersionRefused, kCaptionError);
        return kRunBack;
    }
    record.m_nSystemIndex =
        IdentifySystem(targetFolder, location.settingsFile, record.m_strSystemKeyword);

    InstallSource source;
    source.programDirectory = programDirectory;
    source.windowsDirectory = WindowsDirectory();
    source.removableDrive = IsOnRemovableDrive(programDirectory);
    const InstallResult installed = InstallEntries(record.m_entries, source, targetFolder,
                                                   record.m_nSystemIndex, prompt, archive);
    if (installed.outcome == InstallOutcome::StopClose) return kRunClose;
    if (installed.outcome == InstallOutcome::StopBack) return kRunBack;

    if (LeadingNumber(record.m_strDigitizer) == 1) {
        ApplyDigitizerSettings(targetFolder, location.settingsFile, installed.masterFileInstalled,
                               prompt, archive);
    }
    if (LeadingNumber(record.m_strMasterAdjust) == 1) ConvertMasters(targetFolder, prompt);

    Tell(prompt, kMsgSuccess, kCaptionConfirm);
    return kRunClose;
}
