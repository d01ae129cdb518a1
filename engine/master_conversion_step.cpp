#include "engine/master_conversion_step.h"

#include <windows.h>

#include "engine/engine_messages.h"
#include "engine/win32_files.h"
#include "framework/window.h"
#include "masters/material_conversions.h"

namespace {

// The master folder is always named by vemora1.ini, whichever settings file was found.
CString SettingsPath(const CString& targetFolder) { return targetFolder + "vemora1.ini"; }

const char* const kMasterSets[] = {"1\\", "21\\"};

}  // namespace

std::vector<ArchiveFileInfo> MasterFilesToConvert(const CString& targetFolder) {
    std::vector<ArchiveFileInfo> files;
    const CString masterFolder = ReadProfileString("DIR", "MASTER", "", SettingsPath(targetFolder));
    if (masterFolder.IsEmpty()) return files;
    for (const char* set : kMasterSets) {
        const CString folder = masterFolder + set;
        std::vector<CString> names;
        ListFiles(names, folder + "zai??" "?-3.mst");  // "??-" is a trigraph
        names.push_back("temp.mst");
        for (const CString& name : names) files.push_back({folder + name, FileSize(folder + name)});
    }
    return files;
}

StepResult ConvertMasters(const CString& targetFolder, UserPrompt& prompt,
                          UpdateJournal& journal) {
    CWaitCursor wait;
    const CString settingsPath = SettingsPath(targetFolder);
    const CString masterFolder = ReadProfileString("DIR", "MASTER", "", settingsPath);
    const std::vector<ArchiveFileInfo> files = MasterFilesToConvert(targetFolder);
    // Each conversion leaves a new copy of every master file; the journal keeps the old ones.
    const uint64_t needed = 2 * TotalSize(files);
    const CString volume = masterFolder.IsEmpty() ? targetFolder : masterFolder;
    StepResult result = CheckBeforeWriting(files, needed, volume, prompt, journal);
    if (result.Failed()) return result;

    // The conversions write through a work file in each set folder; it is the update's, and a
    // run cut short must not leave one behind.
    if (!masterFolder.IsEmpty()) {
        for (const char* set : kMasterSets) {
            if (PathExists(masterFolder + set) && !journal.SetAside(masterFolder + set + "temp.mst"))
                return StepFailed(WriteFailureCause(GetLastError(), files, 0, volume),
                                  FormatString(kMsgUpdateFailed, (masterFolder + set).c_str()));
        }
    }
    // Each master file is set aside just before its converted content takes its place.
    const ReplaceMaster replace = [&journal](const CString& work, const CString& master) {
        journal.Note("マスタ変換 " + master);
        return journal.SetAside(master) && journal.Files().Move(work, master);
    };
    const char* failed = nullptr;
    if (ConvertMaterialSize(settingsPath, replace) != 1) {
        failed = kMsgSizeConversionFailed;
    } else if (ConvertMaterialType(settingsPath, replace) != 1) {
        failed = kMsgTypeConversionFailed;
    }
    if (!failed) return result;
    const unsigned long error = GetLastError();
    return StepFailed(WriteFailureCause(error, files, 0, volume), failed);
}
