#include "engine/update_run.h"

#include "engine/digitizer_settings.h"
#include "engine/engine_messages.h"
#include "engine/payload_install.h"
#include "engine/restore_report.h"
#include "engine/system_location.h"
#include "engine/win32_files.h"
#include "framework/window.h"
#include "engine/update_journal.h"
#include "masters/material_conversions.h"

namespace {

void ConvertMasters(const CString& targetFolder, UserPrompt& prompt, UpdateJournal& journal) {
    CWaitCursor wait;
    // The master folder is always named by vemora1.ini, whichever settings file was found.
    const CString settingsPath = targetFolder + "vemora1.ini";
    // The conversions write through a work file in each set folder; it is the update's, and a
    // run cut short must not leave one behind.
    const CString masterFolder = ReadProfileString("DIR", "MASTER", "", settingsPath);
    if (!masterFolder.IsEmpty()) {
        for (const char* set : {"1\\", "21\\"}) {
            if (PathExists(masterFolder + set)) journal.SetAside(masterFolder + set + "temp.mst");
        }
    }
    // Each master file is set aside just before its converted content takes its place.
    const BeforeMasterReplaced keepOld = [&journal](const CString& master) {
        return journal.SetAside(master);
    };
    if (ConvertMaterialSize(settingsPath, keepOld) != 1)
        Tell(prompt, kMsgSizeConversionFailed, kCaptionConfirm);
    if (ConvertMaterialType(settingsPath, keepOld) != 1)
        Tell(prompt, kMsgTypeConversionFailed, kCaptionConfirm);
}

// A run that was cut short before (killed, or the power failed) left part of an update in the
// product: it is put back before anything else reads the product. False when that failed.
bool RecoverEarlierRun(const CString& targetFolder, UserPrompt& prompt, FileOperations& files) {
    RestoreFailure failure;
    switch (RecoverInterruptedRun(files, targetFolder, failure)) {
    case Recovery::Restored:
        Tell(prompt, kMsgRecovered, kCaptionConfirm);
        return true;
    case Recovery::Failed:
        ReportRestoreFailure(failure, prompt);
        return false;
    case Recovery::None:
    case Recovery::Finished:
        break;
    }
    return true;
}

}  // namespace

int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              void* ownerWindow) {
    LzhArchiveLibrary archive(ownerWindow);
    return RunUpdate(record, programDirectory, prompt, archive);
}

int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              ArchiveLibrary& archive) {
    FileOperations files;
    return RunUpdate(record, programDirectory, prompt, archive, files);
}

int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              ArchiveLibrary& archive, FileOperations& files) {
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
    if (!RecoverEarlierRun(targetFolder, prompt, files)) return kRunClose;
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
    UpdateJournal journal(files, targetFolder);
    const InstallResult installed = InstallEntries(record.m_entries, source, targetFolder,
                                                   record.m_nSystemIndex, prompt, archive, journal);
    if (installed.outcome == InstallOutcome::StopClose) return kRunClose;
    if (installed.outcome == InstallOutcome::StopBack) return kRunBack;

    if (LeadingNumber(record.m_strDigitizer) == 1) {
        ApplyDigitizerSettings(targetFolder, location.settingsFile, installed.masterFileInstalled,
                               prompt, archive, journal);
    }
    if (LeadingNumber(record.m_strMasterAdjust) == 1) ConvertMasters(targetFolder, prompt, journal);

    // The update is complete once the journal says so; until then everything is put back.
    if (!journal.Commit()) {
        RestoreAndReport(journal, prompt);
        Tell(prompt, FormatString(kMsgUpdateFailed, RunJournalFolder(targetFolder).c_str()),
             kCaptionConfirm);
        return kRunClose;
    }

    Tell(prompt, kMsgSuccess, kCaptionConfirm);
    return kRunClose;
}
