#include "engine/update_run.h"

#include "engine/applied_updates.h"
#include "engine/digitizer_settings.h"
#include "engine/engine_messages.h"
#include "engine/logging_prompt.h"
#include "engine/master_conversion_step.h"
#include "engine/payload_install.h"
#include "engine/product_lock.h"
#include "engine/restore_report.h"
#include "engine/set_start_check.h"
#include "engine/set_verification.h"
#include "engine/run_stop.h"
#include "engine/system_location.h"
#include "engine/update_journal.h"
#include "engine/win32_files.h"
#include "engine/write_checks.h"
#include "framework/window.h"

namespace {

int Finish(RunContext& context, RunOutcome outcome, int result) {
    context.outcome = outcome;
    context.log->Line(FormatString("結果 %s", RunOutcomeName(outcome)));
    return result;
}

// The steps after the payload is installed (digitizer settings, voice files, master
// conversions), in order, until one fails.
StepResult ApplyAfterInstallation(const UpdateRecord& record, const SettingsLocation& location,
                                  const InstallResult& installed, UserPrompt& prompt,
                                  ArchiveLibrary& archive, UpdateJournal& journal,
                                  UpdateProgress* progress) {
    StepResult result;
    if (LeadingNumber(record.m_strDigitizer) == 1) {
        if (progress) progress->Step(UpdateStep::UpdatingSettings);
        result = ApplyDigitizerSettings(location.targetFolder, location.settingsFile,
                                        installed.masterFileInstalled, prompt, archive, journal);
    }
    if (!result.Failed() && StopRequested(progress)) result.cause = RunOutcome::Cancelled;
    if (!result.Failed() && LeadingNumber(record.m_strMasterAdjust) == 1) {
        if (progress) progress->Step(UpdateStep::ConvertingMasters);
        result = ConvertMasters(location.targetFolder, prompt, journal);
    }
    return result;
}

// The files the steps after installation change, for the check before the first disk's files
// are written.
std::vector<ArchiveFileInfo> FilesChangedAfterInstallation(const UpdateRecord& record,
                                                           const SettingsLocation& location) {
    std::vector<ArchiveFileInfo> files;
    if (LeadingNumber(record.m_strDigitizer) == 1)
        files.push_back({location.targetFolder + location.settingsFile, 0});
    if (LeadingNumber(record.m_strMasterAdjust) == 1) {
        const std::vector<ArchiveFileInfo> masters = MasterFilesToConvert(location.targetFolder);
        files.insert(files.end(), masters.begin(), masters.end());
    }
    return files;
}

int Run(UpdateRecord& record, const CString& programDirectory, UserPrompt& userPrompt,
        ArchiveLibrary& archive, RunContext& context) {
    CWaitCursor wait;
    FileOperations& files = *context.files;
    UpdateLog& log = *context.log;
    LoggingPrompt prompt(userPrompt, log);
    log.Header();
    log.Line(FormatString("開始 %s (更新元 %s)", record.m_strUninstallKey[0].c_str(),
                          programDirectory.c_str()));
    // An update that the loader could not take whole would install only part of its files, or
    // files it does not mean: refused before anything is written.
    if (record.m_bReadFailed || record.m_bMissingLines) {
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
    // A set that carries a manifest is checked against it before anything is written.
    const SetVerification verification(programDirectory, &log);
    const CString setRefusal = CheckStartFiles(verification, programDirectory);
    if (!setRefusal.IsEmpty()) {
        Tell(prompt, setRefusal, kCaptionError);
        return Finish(context, RunOutcome::SetDamaged, kRunClose);
    }

    SettingsLocation location;
    if (!LocateWithNameRule(record.m_strDestFolder, record.m_strSettingsFile, location)) {
        Tell(prompt, kMsgWrongFolder, kCaptionError);
        return Finish(context, RunOutcome::NoProduct, kRunBack);
    }
    CString& targetFolder = location.targetFolder;
    // Held from before the journal is read until the run ends: another run's journal is never
    // taken for the journal of a run that died.
    const ProductLock lock(targetFolder);
    log.SetFile(ProductLogPath(targetFolder));
    log.Line("更新先 " + targetFolder);
    if (lock.IsBusy()) {
        Tell(prompt, kMsgAnotherRunning, kCaptionError);
        return Finish(context, RunOutcome::Busy, kRunBack);
    }
    log.ProductVersion("更新前", targetFolder + location.settingsFile);
    if (!RecoverAndReport(files, targetFolder, prompt, &log))
        return Finish(context, RunOutcome::RestoreFailed, kRunClose);
    // The same update a second time would convert the masters again: it changes nothing.
    const std::vector<CString> identities =
        UpdateIdentities(programDirectory + "info.txt", verification.SetId());
    if (IsApplied(targetFolder, identities)) {
        Tell(prompt, kMsgAlreadyApplied, kCaptionConfirm);
        return Finish(context, RunOutcome::AlreadyApplied, kRunBack);
    }
    if (!CheckMenuFiles(targetFolder, location.settingsFile)) {
        Tell(prompt, kMsgVersionRefused, kCaptionError);
        return Finish(context, RunOutcome::VersionRefused, kRunBack);
    }
    // The settings file names the edition: one another program holds open cannot be read.
    const CString settingsPath = targetFolder + location.settingsFile;
    if (!AskWhileInUse({settingsPath}, prompt, nullptr, FILE_SHARE_READ | FILE_SHARE_WRITE)) {
        Tell(prompt, kMsgCancelled, kCaptionConfirm);
        return Finish(context, RunOutcome::FileInUse, kRunClose);
    }
    record.m_nSystemIndex =
        IdentifySystem(targetFolder, location.settingsFile, record.m_strSystemKeyword);

    InstallSource source;
    source.programDirectory = programDirectory;
    source.windowsDirectory = WindowsDirectory();
    source.removableDrive = IsOnRemovableDrive(programDirectory);
    source.diskFolders = context.diskFolders;
    source.laterFiles = FilesChangedAfterInstallation(record, location);
    if (verification.HasManifest()) source.verification = &verification;
    UpdateJournal journal(files, targetFolder, &log);
    UpdateProgress* progress = context.progress;
    const InstallResult installed =
        InstallEntries(record.m_entries, source, targetFolder, record.m_nSystemIndex, prompt,
                       archive, journal, progress);
    if (installed.outcome == InstallOutcome::StopClose)
        return Finish(context, installed.cause, kRunClose);
    if (installed.outcome == InstallOutcome::StopBack)
        return Finish(context, installed.cause, kRunBack);

    // Asked to stop between the installation and the steps after it, or between those steps, or
    // before the update is marked complete: the whole product is put back.
    if (StopRequested(progress))
        return Finish(context, CancelRun(journal, targetFolder, prompt, progress), kRunClose);
    // A step after installation that fails ends the run as a failed installation step does,
    // with the whole product put back; its message comes first, where the step stopped.
    const StepResult after =
        ApplyAfterInstallation(record, location, installed, prompt, archive, journal, progress);
    if (after.cause == RunOutcome::Cancelled || (!after.Failed() && StopRequested(progress)))
        return Finish(context, CancelRun(journal, targetFolder, prompt, progress), kRunClose);
    if (after.Failed()) {
        Tell(prompt, after.message, after.caption);
        AnnounceRestoring(progress, targetFolder);
        const bool restored = RestoreAndReport(journal, prompt);
        return Finish(context, restored ? after.cause : RunOutcome::RestoreFailed, kRunClose);
    }

    // The update is complete once the journal says so; until then everything is put back.
    // The product remembers it from the same moment.
    if (!RecordApplied(journal, targetFolder, identities) || !journal.Commit()) {
        const bool restored = RestoreAndReport(journal, prompt);
        Tell(prompt, FormatString(kMsgUpdateFailed, RunJournalFolder(targetFolder).c_str()),
             kCaptionConfirm);
        return Finish(context, restored ? RunOutcome::WriteFailed : RunOutcome::RestoreFailed,
                      kRunClose);
    }
    log.ProductVersion("更新後", settingsPath);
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
    case RunOutcome::AlreadyApplied: return "適用済み";
    case RunOutcome::Busy: return "他の更新が実行中";
    case RunOutcome::SetDamaged: return "更新ｾｯﾄの破損";
    case RunOutcome::DiskOfOtherSet: return "別の更新ｾｯﾄのﾃﾞｨｽｸ";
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
