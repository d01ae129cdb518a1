#include "silent/silent_run.h"

#include <windows.h>

#include "engine/path_parts.h"
#include "engine/system_location.h"
#include "engine/update_run.h"
#include "silent/exit_codes.h"
#include "silent/silent_messages.h"
#include "silent/silent_prompt.h"
#include "update/load_update_record.h"
#include "wizard/uninstall_proposal.h"

namespace {

// A folder as given ("C:\UPD", "C:\UPD\" or "A:"), ready to take a file name.
CString ReadyForName(const CString& folder) {
    const PathParts parts = SplitPath(folder);
    return (parts.baseName.IsEmpty() && parts.extension.IsEmpty()) ? folder : folder + "\\";
}

// The path made absolute against the working folder at start: the journal keeps the paths it
// is given, and a later run from another working folder must find the same files.
CString Absolute(const CString& path) {
    if (path.IsEmpty()) return path;
    const DWORD size = GetFullPathNameA(path, 0, nullptr, nullptr);
    if (size == 0) return path;
    std::string full(size, '\0');
    const DWORD length = GetFullPathNameA(path, size, &full[0], nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return CString(std::move(full));
}

const char* OptionErrorText(OptionError error) {
    switch (error) {
        case OptionError::MissingValue:
            return kLogMissingValue;
        case OptionError::Repeated:
            return kLogRepeatedOption;
        case OptionError::Unknown:
        case OptionError::None:
            break;
    }
    return kLogUnknownOption;
}

int Run(const CommandLineOptions& options, const CString& programDirectory, UpdateLog& log) {
    if (options.error != OptionError::None) {
        log.Line(FormatString(OptionErrorText(options.error), options.refused.c_str()));
        return exit_code::kBadOption;
    }
    const CString source =
        options.source.IsEmpty() ? programDirectory : ReadyForName(Absolute(options.source));
    UpdateRecord record;
    if (!LoadUpdateRecord(record, source + "info.txt")) {
        log.Line(FormatString(kLogNoDescription, (source + "info.txt").c_str()));
        return exit_code::kFileMissing;
    }
    // The folder the folder step would propose: info.txt's, or the uninstall entry's.
    CString folder = record.m_strDestFolder;
    if (!options.dir.IsEmpty()) {
        folder = Absolute(options.dir);
    } else {
        ProposeUninstallFolder(record.m_strUninstallKey, kUninstallKeyCount, folder);
    }
    record.m_strDestFolder = folder;
    log.Line(FormatString(kLogSilentStart, folder.c_str(), source.c_str()));

    // The run takes the product's lock (engine/product_lock.h) before it reads the journal, as
    // every run does; one that finds it held ends with kBusy.
    // A run that ends before the engine finds the product (an info.txt it refuses) logs to the
    // product's log all the same when the folder holds the product.
    SettingsLocation location;
    if (LocateWithNameRule(folder, record.m_strSettingsFile, location))
        log.SetFile(ProductLogPath(location.targetFolder));
    SilentPrompt prompt;
    SourceDiskFolders disks(source, log);
    LzhArchiveLibrary archive(nullptr);
    RunContext context;
    context.log = &log;
    context.diskFolders = &disks;
    RunUpdate(record, source, prompt, archive, context);
    if (context.outcome == RunOutcome::Busy) log.Line(FormatString(kLogBusy, folder.c_str()));
    return ExitCodeOf(context.outcome);
}

}  // namespace

CString TempLogPath() {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof path, path);
    if (length == 0 || length >= sizeof path) return "C:\\Mendor.log";
    return CString(path) + "Mendor.log";
}

int RunSilent(const CommandLineOptions& options, const CString& programDirectory) {
    // Nobody is there to answer the system's own boxes (a drive with no disk in it).
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    UpdateLog log;
    log.Header();
    // A log file that cannot be written is said so in the log that takes its place: the
    // product's, else the temporary folder's.
    const CString logPath = Absolute(options.log);
    if (!logPath.IsEmpty() && !log.SetFile(logPath))
        log.Line(FormatString(kLogLogUnwritable, logPath.c_str()));
    const int code = Run(options, programDirectory, log);
    log.Line(FormatString(kLogExitCode, code));
    if (!log.HasFile()) log.SetFile(TempLogPath());
    return code;
}
