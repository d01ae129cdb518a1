#include "engine/update_run.h"

#include "engine/digitizer_settings.h"
#include "engine/engine_messages.h"
#include "engine/logging_prompt.h"
#include "engine/payload_install.h"
#include "engine/restore_report.h"
#include "engine/system_location.h"
#include "engine/update_journal.h"
#include "engine/win32_files.h"
#include "framework/window.h"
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
        journal.Note("マスタ変換 " + master);
        return journal.SetAside(master);
    };
    if (ConvertMaterialSize(settingsPath, keepOld) != 1)
        Tell(prompt, kMsgSizeConversionFailed, kCaptionConfirm);
    if (ConvertMaterialType(settingsPath, keepOld) != 1)
        Tell(prompt, kMsgTypeConversionFailed, kCaptionConfirm);
}

int Finish(RunContext& context, RunOutcome outcome, int result) {
    context.outcome = outcome;
    context.log->Line(FormatString("結果 %s", RunOutcomeName(outcome)));
    return result;
}

int Run(UpdateRecord& record, const CString& programDirectory, UserPrompt& userPrompt,
        ArchiveLibrary& archive, RunContext& context) {
    CWaitCursor wait;
    FileOperations& files = *context.files;
    UpdateLog& log = *context.log;
    LoggingPrompt prompt(userPrompt, log);
    log.Line(FormatString("開始 %s (更新元 %s)", record.m_strUninstallKey[0].c_str(),
                          programDirectory.c_str()));
    // An update that the loader could not take whole would install only part of its files, or
    // files it does not mean: refused before anything is written.
    if (record.m_bReadFailed) {
        Tell(prompt, kMsgDescriptionUnreadable, kCaptionError);
        return Finish(context, RunOutcome::DescriptionRefused, kRunClose);
    }
    if (record.m_nBadEntryLine != 0) {
        Tell(prompt, FormatString(kMsgBadEntryLine, record.m_nBadEntryLine), kCaptionError);
        return Finish(context, RunOutcome::DescriptionRefused, kRunClose);
    }
    if (record.m_bTooManyEntries) {
        Tell(prompt, kMsgTooManyEntries, kCaptionError);
        return Finish(context, RunOutcome::DescriptionRefused, kRunClose);
    }

    SettingsLocation location;
    if (!LocateWithNameRule(record.m_strDestFolder, record.m_strSettingsFile, location)) {
        Tell(prompt, kMsgWrongFolder, kCaptionError);
        return Finish(context, RunOutcome::NoProduct, kRunBack);
    }
    CString& targetFolder = location.targetFolder;
    log.SetFile(ProductLogPath(targetFolder));
    log.Line("更新先 " + targetFolder);
    if (!RecoverAndReport(files, targetFolder, prompt, &log))
        return Finish(context, RunOutcome::RestoreFailed, kRunClose);
    if (!CheckMenuFiles(targetFolder, location.settingsFile)) {
        Tell(prompt, kMsgVersionRefused, kCaptionError);
        return Finish(context, RunOutcome::VersionRefused, kRunBack);
    }
    record.m_nSystemIndex =
        IdentifySystem(targetFolder, location.settingsFile, record.m_strSystemKeyword);

    InstallSource source;
    source.programDirectory = programDirectory;
    source.windowsDirectory = WindowsDirectory();
    source.removableDrive = IsOnRemovableDrive(programDirectory);
    source.diskFolders = context.diskFolders;
    UpdateJournal journal(files, targetFolder, &log);
    UpdateProgress* progress = context.progress;
    const InstallResult installed =
        InstallEntries(record.m_entries, source, targetFolder, record.m_nSystemIndex, prompt,
                       archive, journal, progress);
    if (installed.outcome == InstallOutcome::StopClose)
        return Finish(context, installed.cause, kRunClose);
    if (installed.outcome == InstallOutcome::StopBack)
        return Finish(context, installed.cause, kRunBack);

    if (LeadingNumber(record.m_strDigitizer) == 1) {
        if (progress) progress->Step(UpdateStep::UpdatingSettings);
        ApplyDigitizerSettings(targetFolder, location.settingsFile, installed.masterFileInstalled,
                               prompt, archive, journal);
    }
    if (LeadingNumber(record.m_strMasterAdjust) == 1) {
        if (progress) progress->Step(UpdateStep::ConvertingMasters);
        ConvertMasters(targetFolder, prompt, journal);
    }

    // The update is complete once the journal says so; until then everything is put back.
    if (!journal.Commit()) {
        const bool restored = RestoreAndReport(journal, prompt);
        Tell(prompt, FormatString(kMsgUpdateFailed, RunJournalFolder(targetFolder).c_str()),
             kCaptionConfirm);
        return Finish(context, restored ? RunOutcome::WriteFailed : RunOutcome::RestoreFailed,
                      kRunClose);
    }
    Tell(prompt, kMsgSuccess, kCaptionConfirm);
    return Finish(context, RunOutcome::Updated, kRunClose);
}

}  // namespace

const char* RunOutcomeName(RunOutcome outcome) {
    switch (outcome) {
    case RunOutcome::Updated: return "更新完了";
    case RunOutcome::DescriptionRefused: return "info.txtの誤り";
    case RunOutcome::NoProduct: return "製品なし";
    case RunOutcome::VersionRefused: return "更新できないバージョン";
    case RunOutcome::EditionUnknown: return "システム名称なし";
    case RunOutcome::Cancelled: return "取消";
    case RunOutcome::FileMissing: return "ファイルなし";
    case RunOutcome::ArchiveDamaged: return "書庫の破損";
    case RunOutcome::WriteFailed: return "書込み失敗";
    case RunOutcome::NoSpace: return "空き容量不足";
    case RunOutcome::FileInUse: return "使用中のファイル";
    case RunOutcome::RestoreFailed: return "復元失敗";
    }
    return "?";
}

int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              void* ownerWindow, UpdateProgress* progress) {
    LzhArchiveLibrary archive(ownerWindow, progress);
    RunContext context;
    context.progress = progress;
    return RunUpdate(record, programDirectory, prompt, archive, context);
}

int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              ArchiveLibrary& archive) {
    FileOperations files;
    return RunUpdate(record, programDirectory, prompt, archive, files);
}

int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              ArchiveLibrary& archive, FileOperations& files) {
    RunContext context;
    context.files = &files;
    return RunUpdate(record, programDirectory, prompt, archive, context);
}

int RunUpdate(UpdateRecord& record, const CString& programDirectory, UserPrompt& prompt,
              ArchiveLibrary& archive, RunContext& context) {
    FileOperations systemFiles;
    UpdateLog productLog;
    if (!context.files) context.files = &systemFiles;
    if (!context.log) context.log = &productLog;
    const int result = Run(record, programDirectory, prompt, archive, context);
    if (context.files == &systemFiles) context.files = nullptr;
    if (context.log == &productLog) context.log = nullptr;
    return result;
}
